// Keeps a module library valid before it has sources of its own.
