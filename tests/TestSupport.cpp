// Shared by every test program: nothing yet beyond the GoogleTest main.
