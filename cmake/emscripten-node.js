// Run before lotto-sim under node (the build for node, cmake/emscripten.cmake):
// the program reads its own environment (LOTTO_ENGINE, LANG, ...) as it does
// natively, and its WebAssembly file from the disk, where node's fetch,
// which the generated loader would try first, cannot read it. Its standard
// streams are terminals only where node's are: emscripten's file system on
// node's (NODERAWFS) takes all three for terminals, and lotto-sim would
// write its progress line into a file or a pipe. (Written in the
// JavaScript that emscripten's own minifier reads.)
if (typeof process === 'object' && !Module['ENVIRONMENT_IS_PTHREAD']) {
  Module['wasmBinary'] = require('fs').readFileSync(require('path').join(__dirname, 'lotto-sim.wasm'));
  Module['preRun'] = [].concat(Module['preRun'] || [], function () {
    var names = Object.keys(process.env);
    for (var i = 0; i < names.length; ++i) ENV[names[i]] = process.env[names[i]];
    var createStandardStreams = FS.createStandardStreams;
    FS.createStandardStreams = function () {
      createStandardStreams();
      for (var fd = 0; fd < 3; ++fd) FS.streams[fd].tty = require('tty').isatty(fd);
    };
  });
}
