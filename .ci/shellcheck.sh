# CI's own shell scripts and the project's pass shellcheck, with no finding.
#
# CI's promises rest on its shell: a word split where it should not be, or
# a status lost in a pipe, breaks one without a sound. shellcheck reads
# every shell script git tracks (by its name or its first line); where a
# rule does not fit, .shellcheckrc or a directive beside the line says why.
# Packages: shellcheck
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

mapfile -t scripts < <(
  while IFS= read -r file; do
    case $file in
    *.sh | .ci/run | .ci/stage) echo "$file" ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' && echo "$file" ;;
    esac
  done <"$work/tracked"
)
shellcheck --external-sources "${scripts[@]}"
echo "shellcheck: ${#scripts[@]} scripts, no finding"
