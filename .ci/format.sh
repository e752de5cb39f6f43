# Every C and C++ source that git tracks is formatted as .clang-format says.
#
# Code that learners read and copy keeps one style, and a change that
# breaks it fails here rather than in review. Every file git tracks whose
# name ends as a C or C++ file's does is read, whatever its name.
# Packages: clang-format
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

tracked_sources >"$own/sources.z"
[ -s "$own/sources.z" ] || die "git tracks no C or C++ file"
xargs -0 clang-format --dry-run -Werror -- <"$own/sources.z"
echo "clang-format: $(tr -cd '\0' <"$own/sources.z" | wc -c) files, every one formatted"
