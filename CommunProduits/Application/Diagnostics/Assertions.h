#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "CommunProduits/Base/Exception.h"

// The assertions of the shipped programs (developer aids): a failed one is handled as the
// library option of the calling thread says (TypeOptionsLibrairies::assertions): the standard
// routine (EAssertionFailed), a break into an attached debugger, or a dialog offering to break,
// continue or ignore that assertion for the rest of the run. Our own invariants use assert.

KZ_DECLARER_EXCEPTION(EAssertionFailed, Exception);

// The message the routine gets from an assertion written without one.
inline constexpr char16_t kMessageAssertionSansTexte[] = u"Echec de l'assertion";

// The routine a failed assertion calls: message, source file, line and the address of the call.
using TypeRoutineAssertion = void (*)(StringView AMessage, StringView AFichier, int32_t ALigne,
                                      const void* AAdresse);

// The standard routine: raises EAssertionFailed "%s (%s, ligne %d)" (message, file, line).
void RoutineAssertionStandard(StringView AMessage, StringView AFichier, int32_t ALigne,
                              const void* AAdresse);
// Replaces the current routine (null: the standard one again); returns the previous one.
TypeRoutineAssertion DefinirRoutineAssertion(TypeRoutineAssertion ARoutine);

// Calls the current routine with the caller's address. Not inlined, so that the address is the
// assertion's own.
[[gnu::noinline]] void EchecAssertion(StringView AMessage, const char* AFichier, int32_t ALigne);

// An assertion of the programs: ACondition false calls the routine with AMessage.
#define KZ_ASSERTION(ACondition, AMessage)                             \
  do {                                                                 \
    if (!(ACondition)) ::EchecAssertion(AMessage, __FILE__, __LINE__); \
  } while (false)
#define KZ_ASSERTION_SANS_TEXTE(ACondition) KZ_ASSERTION(ACondition, kMessageAssertionSansTexte)

// Installs the handler by option as the routine, keeping the previous routine (a second
// installation keeps the first one saved); removing restores it only while the handler is still
// the routine. Both empty the set of ignored assertions. Main thread.
void InstallerGestionAssertions();
void RetirerGestionAssertions();

// Names of the buttons of a message box, by standard identifier 1 to 11 (OK, Cancel, Abort,
// Retry, Ignore, Yes, No, Close, Help, Try again, Continue); empty keeps the standard caption.
using TypeNomsBoutons = std::array<String, 11>;

// Message-box styles and answers, as the GUI layer reads and gives them.
inline constexpr uint32_t kBoiteOk = 0x0;
inline constexpr uint32_t kBoiteOuiNonAnnuler = 0x3;
inline constexpr uint32_t kBoiteOuiNon = 0x4;
inline constexpr uint32_t kBoiteIconeErreur = 0x10;
inline constexpr uint32_t kBoiteIconeQuestion = 0x20;
inline constexpr uint32_t kBoiteModaleTache = 0x2000;
inline constexpr int32_t kReponseAnnuler = 2;
inline constexpr int32_t kReponseOui = 6;
inline constexpr int32_t kReponseNon = 7;

// The GUI layer's message box, task-modal, without owner: the identifier of the button pressed.
using TypeBoiteMessage = std::function<int32_t(StringView ATitre, StringView ATexte,
                                               uint32_t AStyle, const TypeNomsBoutons& ANoms)>;
// Set by the console's GUI layer; without one (relay, tests), and on any other thread than the
// main thread, dialog mode behaves as the standard mode, so that a failed assertion never goes on
// silently.
void DefinirBoiteMessageAssertions(TypeBoiteMessage ABoite);

// 0 without a box set.
int32_t MessageBoxBoutonsNommes(StringView ATitre, StringView ATexte, uint32_t AStyle,
                                const TypeNomsBoutons& ANoms);
int32_t MessageBoxStandard(StringView ATitre, StringView ATexte, uint32_t AStyle);

// The assertion dialog: 0 continue, 1 break, 2 ignore always. Dialogs of several threads are
// shown one after the other; no thread is suspended meanwhile.
int32_t DialogueAssertion(StringView ATitre, StringView ATexte, StringView AConfirmation);
