// fontconfig, which the drawing module brings in, keeps its configuration
// and caches for the life of the process and frees them only in FcFini,
// which must not run while cairo still holds faces; leak checkers would
// report them at every exit. They read their suppressions from the program
// itself, never from a module it opens later, so the program carries them.

// The name is the sanitizer runtime's own hook.
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
