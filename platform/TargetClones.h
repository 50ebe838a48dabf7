#pragma once

// Compiles a function once per named instruction set and lets the loader pick one for the machine:
// ORV_TARGET_CLONES("arch=x86-64-v3", "default") before the function. ThreadSanitizer builds keep
// the default only, as the loader runs the picking code before the sanitizer's runtime is ready,
// and the instrumented code crashes there. Clang builds (the fuzz targets) keep the default only
// too: clang reaches the clones only through declarations that carry the attribute as well, and the
// headers declare these functions plainly, so callers in other files found no definition.
//
// Where the program itself picks between versions built under names of their own (by measured
// speed, say), ORV_TARGET("arch=x86-64-v4") builds one for an instruction set; ORV_TARGETS tells
// whether they differ at all, as the same builds keep the default there as well.
#if defined(__SANITIZE_THREAD__) || defined(__clang__)
#define ORV_TARGET_CLONES(...)
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORV_TARGET_CLONES(...)
#endif
#endif
#ifndef ORV_TARGET_CLONES
#define ORV_TARGET_CLONES(...) [[gnu::target_clones(__VA_ARGS__)]]
#define ORV_TARGET(isa) [[gnu::target(isa)]]
#define ORV_TARGETS 1
#else
#define ORV_TARGET(isa)
#define ORV_TARGETS 0
#endif
