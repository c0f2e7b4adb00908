// The program's version as an ELF note, so that VersionFichier reads it from the executable file.
// Compiled once and linked into every program of the build (kz_noter_version_programmes), never
// into a library: a program whose libraries are shared objects carries it too.
#define KZ_TEXTE_(X) #X
#define KZ_TEXTE(X) KZ_TEXTE_(X)

asm(".pushsection .note.morvane.version,\"a\",@note\n"
    ".balign 4\n"
    ".long 8\n"
    ".long 16\n"
    ".long 1\n"
    ".asciz \"Morvane\"\n"
    ".balign 4\n"
    ".long " KZ_TEXTE(KZ_VERSION_1) "\n"
    ".long " KZ_TEXTE(KZ_VERSION_2) "\n"
    ".long " KZ_TEXTE(KZ_VERSION_3) "\n"
    ".long " KZ_TEXTE(KZ_VERSION_4) "\n"
    ".popsection\n");
