#!/usr/bin/python3
# Orca as the walk needs it: every line of its debug file written as it happens, and no
# speech server. Orca writes each utterance to the debug file before it hands it to speech;
# speech-dispatcher on a null audio device stops answering after the first utterance, and
# Orca then waits on it for ever and takes no more events. Buffered, the file's last
# utterances are lost when Orca is stopped.
#   orca_logged.py --debug-file FILE   (then Orca's own options)
import builtins
import runpy
import sys

debug_file = sys.argv[sys.argv.index("--debug-file") + 1]
real_open = builtins.open


def open_debug_file_by_lines(file, mode="r", *args, **kwargs):
    if file == debug_file and "w" in mode:
        return real_open(file, mode, buffering=1, encoding="utf-8")
    return real_open(file, mode, *args, **kwargs)


builtins.open = open_debug_file_by_lines
import orca.speech  # noqa: E402  (after the patch: Orca's modules are Debian's, not ours)

orca.speech._initSpeechServer = lambda *args: None
sys.argv[0] = "/usr/bin/orca"
runpy.run_path("/usr/bin/orca", run_name="__main__")
