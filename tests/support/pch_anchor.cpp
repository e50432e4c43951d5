// Gives the shared precompiled Qt headers of the window tests a target to be built in.
