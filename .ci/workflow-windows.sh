# Every line of the hosted workflow's Windows cmd steps stops its step on failure.
#
# cmd goes on after a failing line and ends with the status of the last
# one, so a Windows step whose earlier line fails could still pass. cmd
# cannot run here. What can be checked is that every line ends in
# "|| exit /b 1" (.ci/workflow.py check-cmd), and, as the control, that a
# copy with one such ending removed fails the check.
# Packages: python3-yaml
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

/usr/bin/python3 .ci/workflow.py check-cmd .github/workflows/ci.yml windows
sed '0,/ || exit \/b 1$/s///' .github/workflows/ci.yml >"$own/unguarded.yml"
if /usr/bin/python3 .ci/workflow.py check-cmd "$own/unguarded.yml" windows 2>"$own/unguarded.log"; then
  die "the cmd check passes a step with a line whose failure would not stop it"
fi
grep -q "a failure here would not stop the step" "$own/unguarded.log" \
  || die "the cmd check failed on its control, but not for the unguarded line: $(cat "$own/unguarded.log")"
echo "and a cmd line without '|| exit /b 1' fails the check"
