// Runs one browser test of the game: node run.js NAME SERVER_PROGRAM
// Exits 0 when it passed, 1 when it failed, 77 when it cannot run here (no web build, no
// Chromium, no playwright-core): ctest then reports it skipped.
'use strict';

const {run} = require('./harness');
const cases = require('./cases');

const [name, serverProgram] = process.argv.slice(2);
if (!cases[name]) {
  console.error(`run.js: no test named '${name}' (there are: ${Object.keys(cases).join(', ')})`);
  process.exit(2);
}
run(name, cases[name], serverProgram).then((code) => process.exit(code), (e) => {
  console.error(e);
  process.exit(1);
});
