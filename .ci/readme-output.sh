# The README's output blocks are the reference files, byte for byte, and the sizes stated above them theirs.
#
# The README shows what each program prints, and a learner compares it with
# what they see; the output tests hold the programs to tests/*.expected.
# This holds the README to the same files, so that the three agree, and a
# mismatch names the block to edit, or the stated size and its line.
# Packages: python3-markdown-it
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

readme_blocks_match . || die "README.md does not show what tests/*.expected hold: the block or the size to edit is named above"
