#pragma once
// The one way into the window module (kestrana64-window.so): the program
// hands over its arguments unchanged, and the module makes the application,
// reads the files to load from them and runs the window until it closes.
// Returns the program's exit status.

#define KESTRANA64_WINDOW_ENTRY "kestrana64_window_main"
#define KESTRANA64_WINDOW_MODULE "kestrana64-window.so"

extern "C" {
using Kestrana64WindowMain = int (*)(int argc, char *argv[]);
__attribute__((visibility("default"))) int kestrana64_window_main(int argc, char *argv[]);
}
