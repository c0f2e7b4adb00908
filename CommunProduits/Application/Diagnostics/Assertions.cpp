/*
 * Failed assertions go through one replaceable routine, which throws by default. Once
 * InstallerGestionAssertions has run, GestionAssertion chooses by thread and options between a
 * breakpoint, a dialog and the routine saved at installation. The dialog needs the box given to
 * DefinirBoiteMessageAssertions; its "always ignore" answer is kept per call address until the
 * handling is installed again or removed.
 */
#include "CommunProduits/Application/Diagnostics/Assertions.h"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Declarations/Utilitaires.h"
#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Executable.h"
#include "CommunProduits/Plateforme/Lancement.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

namespace {

constexpr int32_t kContinuer = 0;
constexpr int32_t kArreter = 1;
constexpr int32_t kIgnorerToujours = 2;

std::atomic<TypeRoutineAssertion> GRoutine{&RoutineAssertionStandard};
// Null while nothing is saved; GestionAssertion then uses the standard routine.
TypeRoutineAssertion GRoutineSauvee = nullptr;  // main thread

// Guards the ignored set and the box, and puts dialogs of several threads one after the other
// (recursive: an assertion failing under the box, on its thread, asks again).
std::recursive_mutex& VerrouAssertions() {
  // Built at first use, so an assertion that fails during static initialisation finds it ready.
  static std::recursive_mutex verrou;
  return verrou;
}
std::set<uint32_t>& AssertionsIgnorees() {
  static std::set<uint32_t> ignorees;
  return ignorees;
}
TypeBoiteMessage& BoiteMessage() {
  static TypeBoiteMessage boite;
  return boite;
}

// Keeps the low 32 bits of the address: 0x7f0012345678 gives the key 0x12345678.
uint32_t CleAssertion(const void* AAdresse) {
  return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(AAdresse));
}

String NomSansDossier(StringView AFichier) {
  // Accepts both separators: "src/a.cpp" and "src\a.cpp" both give "a.cpp"; a name without one is
  // returned whole.
  const size_t barre = AFichier.find_last_of(u"/\\");
  return String(barre == StringView::npos ? AFichier : AFichier.substr(barre + 1));
}

void AssertionEnDialogue(StringView AMessage, StringView AFichier, int32_t ALigne,
                         const void* AAdresse) {
  {
    // Checked first, so that an ignored assertion neither writes to standard error nor asks again.
    std::lock_guard verrou(VerrouAssertions());
    if (AssertionsIgnorees().contains(CleAssertion(AAdresse))) return;
  }
  if (DebogueurPresent())
    std::fprintf(
        stderr, "%s\n",
        EnUtf8(Format(u"Assertion non valide %s(%d) :%s", {AFichier, ALigne, AMessage})).c_str());
  const String emplacement = Format(u"%s (ligne %d)", {NomSansDossier(AFichier), ALigne});
  String texte(AMessage);
  String titre;
  // A blank message is replaced by a placeholder, the standard text for an assertion without
  // message serves as the title by itself, and any other message appears in both title and text.
  if (Rogner(AMessage).empty()) {
    texte = u"(Aucun message)";
    titre = u"Assertion non valide : " + emplacement;
  } else if (AMessage == kMessageAssertionSansTexte) {
    titre = texte;
  } else {
    titre = u"Assertion non valide : " + texte;
  }
  const String confirmation =
      Format(u"Etes vous certains de vouloir désactiver cette assertion ?\r\n\r\n%s\r\nLigne : %d",
             {AFichier, ALigne});
  // Whatever the answer, this returns and the program goes on after the failed assertion, whereas
  // the standard routine throws.
  switch (DialogueAssertion(titre, emplacement + u"\r\n\r\n" + texte, confirmation)) {
    case kIgnorerToujours: {
      std::lock_guard verrou(VerrouAssertions());
      AssertionsIgnorees().insert(CleAssertion(AAdresse));
      break;
    }
    case kArreter:
      PointArretDebogueur();
      break;
    default:
      break;
  }
}

void GestionAssertion(StringView AMessage, StringView AFichier, int32_t ALigne,
                      const void* AAdresse) {
  const auto& options = OptionsLibrairies().assertions;
  const TypeOptionAssert mode =
      EstThreadPrincipal() ? options.OptionAssertThreadPrincipal : options.OptionAssertAutreThread;
  if (mode == TypeOptionAssert::cAssertAsmInt3) {
    PointArretDebogueur();
    return;
  }
  bool avecBoite = false;
  // Windows are shown on the main thread only: another thread's dialog takes the standard path.
  if (mode == TypeOptionAssert::cAssertDialogue && EstThreadPrincipal()) {
    // The lock covers only this look at the box. If the box is withdrawn before the dialog opens,
    // MessageBoxBoutonsNommes returns 0 and the assertion is passed over.
    std::lock_guard verrou(VerrouAssertions());
    avecBoite = static_cast<bool>(BoiteMessage());
  }
  if (avecBoite) {
    AssertionEnDialogue(AMessage, AFichier, ALigne, AAdresse);
    return;
  }
  // Reached for the remaining modes, for a dialog asked by another thread and when no box is set.
  const TypeRoutineAssertion sauvee = GRoutineSauvee;
  (sauvee ? sauvee : &RoutineAssertionStandard)(AMessage, AFichier, ALigne, AAdresse);
}

}  // namespace

void RoutineAssertionStandard(StringView AMessage, StringView AFichier, int32_t ALigne,
                              const void* /*AAdresse*/) {
  throw EAssertionFailed(Format(u"%s (%s, ligne %d)", {AMessage, AFichier, ALigne}));
}

// Null reinstates the standard routine, so GRoutine never holds null and EchecAssertion can call
// it without a test.
TypeRoutineAssertion DefinirRoutineAssertion(TypeRoutineAssertion ARoutine) {
  return GRoutine.exchange(ARoutine ? ARoutine : &RoutineAssertionStandard);
}

void EchecAssertion(StringView AMessage, const char* AFichier, int32_t ALigne) {
  // The return address lies in the caller, just after its call, and so tells one assertion from
  // another. It must be read here, in a function that is really called: behind a shared wrapper,
  // every assertion would have the same address and ignoring one would ignore them all.
  GRoutine.load()(AMessage, DepuisUtf8(AFichier), ALigne, __builtin_return_address(0));
}

void InstallerGestionAssertions() {
  const TypeRoutineAssertion precedente = DefinirRoutineAssertion(&GestionAssertion);
  // On a second installation the previous routine is GestionAssertion itself; saving it would make
  // its fallback call itself without end.
  if (!GRoutineSauvee && precedente != &GestionAssertion) GRoutineSauvee = precedente;
  std::lock_guard verrou(VerrouAssertions());
  AssertionsIgnorees().clear();
}

void RetirerGestionAssertions() {
  // A routine set over this one since the installation stays in place, and the saved one is kept;
  // only the ignored set is cleared.
  if (GRoutine.load() == &GestionAssertion) {
    DefinirRoutineAssertion(GRoutineSauvee);
    GRoutineSauvee = nullptr;
  }
  std::lock_guard verrou(VerrouAssertions());
  AssertionsIgnorees().clear();
}

void DefinirBoiteMessageAssertions(TypeBoiteMessage ABoite) {
  std::lock_guard verrou(VerrouAssertions());
  BoiteMessage() = std::move(ABoite);
}

int32_t MessageBoxBoutonsNommes(StringView ATitre, StringView ATexte, uint32_t AStyle,
                                const TypeNomsBoutons& ANoms) {
  // Held while the box is open, so another thread's box waits its turn. The result 0 means that
  // there is no box.
  std::lock_guard verrou(VerrouAssertions());
  if (!BoiteMessage()) return 0;
  return BoiteMessage()(ATitre, ATexte, AStyle | kBoiteModaleTache, ANoms);
}

int32_t MessageBoxStandard(StringView ATitre, StringView ATexte, uint32_t AStyle) {
  return MessageBoxBoutonsNommes(ATitre, ATexte, AStyle, TypeNomsBoutons{});
}

int32_t DialogueAssertion(StringView ATitre, StringView ATexte, StringView AConfirmation) {
  std::lock_guard verrou(VerrouAssertions());
  TypeNomsBoutons noms;
  // The table is indexed by answer code minus one. Yes, No and Cancel keep their codes and only
  // change labels: stop, continue, always ignore.
  noms[kReponseOui - 1] = u"Arrêter (INT3)";
  noms[kReponseNon - 1] = u"Continuer";
  noms[kReponseAnnuler - 1] = u"Tjs ignorer";
  // Asks again after an unconfirmed "always ignore" or a stop without a debugger; the other
  // answers leave the loop.
  for (;;) {
    switch (
        MessageBoxBoutonsNommes(ATitre, ATexte, kBoiteOuiNonAnnuler | kBoiteIconeErreur, noms)) {
      case kReponseAnnuler:
        if (MessageBoxStandard(u"Confirmation",
                               String(AConfirmation) +
                                   u"\r\n\r\n(Cliquez sur \"Non\" pour revenir à l'écran "
                                   u"précédent)",
                               kBoiteOuiNon | kBoiteIconeQuestion) == kReponseOui)
          return kIgnorerToujours;
        break;
      case kReponseOui:
        // Detected at each click, so the user can attach a debugger while the dialog is open and
        // then choose to stop again.
        if (DebogueurPresent()) return kArreter;
        MessageBoxStandard(
            u"Opération impossible",
            Format(u"Aucun débugger n'a été détecté.\r\nVeuiller attacher un debugger au "
                   u"processus actuel.\r\n\r\n%s (%d)",
                   {CheminExecutable(), int32_t(getpid())}),
            kBoiteOk | kBoiteIconeErreur);
        break;
      // Takes "Continuer" and also the 0 of a missing box, which would otherwise loop for ever.
      default:
        return kContinuer;
    }
  }
}
