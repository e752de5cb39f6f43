# BUILDING.md's install command installs both programs, which print their reference text.
#
# A packager and a learner who wants the programs on their PATH use the
# install rules; this runs BUILDING.md's command as it stands, with HOME in
# CI's folder, on the tree the README's run command builds.
# Packages: cmake make g++ libc6-dev libgtest-dev locales
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

readme_build
install_command='cmake --install build --prefix "$HOME/.local"'
cd "$readme_tree"
HOME=$own/home run_documented BUILDING.md "$install_command"
for program in seqtour gentour; do
  "$own/home/.local/bin/$program" >"$own/$program.installed.out"
  same_output "$own/$program.installed.out" "tests/$program.expected" "the installed $program"
  echo "installed $program prints its reference output"
done
