// The fuzz build compiles the undefined-behaviour checks recoverable: a report would be printed
// and the run would go on, so libFuzzer would neither stop nor keep the input. Every target stops
// at the first report instead; UBSAN_OPTIONS still overrides this.
extern "C" const char *__ubsan_default_options();
extern "C" const char *__asan_default_options();

extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}

// Every allocation and release records its stack: 30 frames (the default) cost the CSS target
// a tenth of its time in unwinding and in the stack store. Five frames still name the place;
// a replay with ASAN_OPTIONS=malloc_context_size=30 shows the whole stack.
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=5";
}

// A message's kept spare block is poisoned while no record holds it, and the leak checker skips
// pointers it finds in poisoned memory: the text room the block keeps would be reported as lost
// whenever a check runs while a run is between messages (-detect_leaks=1).
extern "C" const char *__lsan_default_options();

extern "C" const char *__lsan_default_options()
{
    return "use_poisoned=1";
}
