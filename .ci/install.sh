# BUILDING.md's install command installs both programs, which print their reference text.
#
# A packager and a learner who wants the programs on their PATH use the
# install rules; this runs BUILDING.md's command as it stands, with HOME in
# CI's folder, on the tree the README's commands build.
. "${BASH_SOURCE[0]%/*}/lib.sh"

readme_build
install_command='cmake --install build --prefix "$HOME/.local"'
documented BUILDING.md "$install_command"
HOME=$work/home bash -c "$install_command"
for program in seqtour gentour; do
  "$work/home/.local/bin/$program" >"$work/$program.installed.out"
  same_output "$work/$program.installed.out" "tests/$program.expected" "the installed $program"
  echo "installed $program prints its reference output"
done
