/*
 * Passes the command line to runGame and returns its status.
 */
#include "shell/sessions.h"

int main(int argc, char** argv) { return runGame(argc, argv); }
