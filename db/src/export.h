#pragma once

// Internals of the database library that its tests call directly. They are not part of the C
// interface in TILMADB32.h and keep no promise to other deliverables.
#define TILMADB_INTERNAL __attribute__((visibility("default")))
