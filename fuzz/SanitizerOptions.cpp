// The fuzz build compiles the undefined-behaviour checks recoverable: a report would be printed
// and the run would go on, so libFuzzer would neither stop nor keep the input. Every target stops
// at the first report instead; UBSAN_OPTIONS still overrides this.
extern "C" const char *__ubsan_default_options();

extern "C" const char *__ubsan_default_options()
{
    return "halt_on_error=1:print_stacktrace=1";
}
