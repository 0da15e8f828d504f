"""Orca 43 as a test runs it: what it would say, line by line as it says it, in a file of ours.

  /usr/bin/python3 orca_for_test.py SPEECH_LOG [DEBUG_LOG]

Orca runs with no speech server; each utterance it hands to speech also goes to its "speech"
logger, which this writes to SPEECH_LOG as one JSON string a line, flushed at once, so that a
test can wait for a phrase while Orca runs (its debug log is written out in blocks, and whole
only when it ends). DEBUG_LOG, when given, is that debug log, for reading afterwards.

Orca looks for other Orcas of the same user by process name: with --replace it kills them, and
without it it refuses to start beside one. Other sessions of the same user (tests run side by side)
have theirs, none of which is ours to touch, and this session has no other: so Orca here neither
looks nor takes the process name "orca", and another session's Orca cannot find it either.
"""
import importlib.machinery
import importlib.util
import json
import logging
import sys


class TSpeechFile(logging.Handler):
    def __init__(self, path):
        super().__init__()
        self.stream = open(path, "w", encoding="utf-8")

    def emit(self, record):
        self.stream.write(json.dumps(record.getMessage()) + "\n")
        self.stream.flush()


def main():
    speech_log = sys.argv[1]
    debug_log = sys.argv[2] if len(sys.argv) > 2 else None
    loader = importlib.machinery.SourceFileLoader("orca_command", "/usr/bin/orca")
    spec = importlib.util.spec_from_loader("orca_command", loader)
    command = importlib.util.module_from_spec(spec)
    loader.exec_module(command)
    command.otherOrcas = lambda: []
    command.setProcessName = lambda name: False
    # The logger Orca's speech module writes to; it sets the logger's level when it makes it.
    logging.getLogger("speech").addHandler(TSpeechFile(speech_log))
    sys.argv = ["orca"] + (["--debug-file", debug_log] if debug_log else [])
    sys.exit(command.main())


main()
