/*
 * Hands the command line to app_main and returns its exit code.
 */
#include "main/app.h"

int main(int argc, char** argv) { return tellimoro::app::app_main(argc, argv); }
