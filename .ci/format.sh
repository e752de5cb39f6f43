# Every C and C++ source that git tracks is formatted as .clang-format says.
#
# Code that learners read and copy keeps one style, and a change that
# breaks it fails here rather than in review.
# Packages: clang-format
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

mapfile -t sources < <(grep -E '\.(c|cpp|hpp)$' "$work/tracked")
clang-format --dry-run -Werror "${sources[@]}"
echo "clang-format: ${#sources[@]} files, every one formatted"
