# The README's output blocks are the reference files, byte for byte, and the sizes stated above them theirs.
#
# The README shows what each program prints, and a learner compares it with
# what they see; the output tests hold the programs to tests/*.expected,
# and the tests readme.<program> hold the README's blocks and sizes to the
# same files, finding each block by its heading and fence. This checks more
# than they do: it reads the README as a CommonMark parser (markdown-it-py)
# does, so that the block those tests check is the one a reader is shown,
# and compares it byte for byte.
# Packages: python3-markdown-it
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

readme_blocks_match . || die "README.md does not show what tests/*.expected hold: the block or the size to edit is named above"
