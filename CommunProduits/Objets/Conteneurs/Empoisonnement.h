#pragma once

// Marks memory that must not be touched (released elements) so that AddressSanitizer builds catch
// a use after release; no-ops in other builds.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define KZ_EMPOISONNER(AAdresse, ATaille) ASAN_POISON_MEMORY_REGION(AAdresse, ATaille)
#define KZ_DESEMPOISONNER(AAdresse, ATaille) ASAN_UNPOISON_MEMORY_REGION(AAdresse, ATaille)
#else
#define KZ_EMPOISONNER(AAdresse, ATaille) ((void)(AAdresse), (void)(ATaille))
#define KZ_DESEMPOISONNER(AAdresse, ATaille) ((void)(AAdresse), (void)(ATaille))
#endif
