# The hosted workflow passes its schema, which rejects a misspelt key, and has all three runners.
#
# The workflow has never run on GitHub, so nothing tells of a mistake in it
# until it is hosted. The validator (@action-validator/cli from npm,
# installed in CI's folder, as its npm cache is) checks it against the
# schema; the control, a copy with one key misspelt, must fail.
# Packages: npm
# shellcheck source=lib.sh
. "${BASH_SOURCE[0]%/*}/lib.sh"

npm install --prefix "$own/npm" --no-audit --no-fund --silent \
  @action-validator/cli@0.6.0 @action-validator/core@0.6.0 || die "npm could not install the workflow validator"
validator=$own/npm/node_modules/.bin/action-validator
"$validator" .github/workflows/ci.yml || die ".github/workflows/ci.yml does not pass the workflow schema"
# The control: the same file with one key misspelt must fail.
sed 's/runs-on:/runs-onn:/' .github/workflows/ci.yml >"$own/broken.yml"
if "$validator" "$own/broken.yml" >/dev/null 2>&1; then
  die "the workflow validator accepts a workflow with a misspelt key"
fi
for runner in ubuntu-latest macos-latest windows-latest; do
  grep -q "runs-on: $runner\$" .github/workflows/ci.yml || die "the workflow has no job on $runner"
done
echo ".github/workflows/ci.yml passes the schema (which rejects a misspelt key) and names Linux, macOS and Windows runners"
