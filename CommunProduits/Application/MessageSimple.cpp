/*
 * Routes short messages to the service on top of a stack, which is found through the extension
 * dictionary. The free functions look the stack up at each call and fall back to a fixed answer
 * when there is none, so callers need not know whether the program has windows. The stack in turn
 * forwards to its last pushed service, or answers by itself when empty.
 */
#include "CommunProduits/Application/MessageSimple.h"

#include <cstdio>

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Plateforme/ThreadPrincipal.h"

TPileGestionMessageSimple::TPileGestionMessageSimple(const IPtr<IGestionMessageSimple>& AService)
    : TImplemente(true) {
  // A null service is left out because the display methods test only for an empty stack and call
  // the top entry without checking it. Empiler makes no such test, so its callers must pass a real
  // service.
  if (AService) FPile.push_back(AService);
}

int32_t TPileGestionMessageSimple::AfficherMessage(bool AAfficher, StringView AMessage,
                                                   StringView ATitre, uint8_t AGenre,
                                                   uint16_t ABoutons, void* AControle,
                                                   bool AAjusterLargeur, bool ALibererFenetre,
                                                   uint8_t AEtatCaseACocher, uint8_t AOptions) {
  if (FPile.empty()) return mrOui;
  // Held: the service may pop itself while its window is shown.
  const IPtr<IGestionMessageSimple> service = FPile.back();
  return service->AfficherMessage(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle,
                                  AAjusterLargeur, ALibererFenetre, AEtatCaseACocher, AOptions);
}

int32_t TPileGestionMessageSimple::AfficherMessageAvecDelai(StringView AMessage, StringView ATitre,
                                                            int32_t ADelai, uint8_t AGenre,
                                                            uint16_t ABoutons, uint8_t AOption1,
                                                            uint8_t AOption2, uint8_t AOption3) {
  if (FPile.empty()) return 0;
  // Held by a local reference for the same reason as in AfficherMessage: Depiler may release the
  // stack's own reference before the call returns.
  const IPtr<IGestionMessageSimple> service = FPile.back();
  return service->AfficherMessageAvecDelai(AMessage, ATitre, ADelai, AGenre, ABoutons, AOption1,
                                           AOption2, AOption3);
}

void TPileGestionMessageSimple::Empiler(const IPtr<IGestionMessageSimple>& AService) {
  FPile.push_back(AService);
}

void TPileGestionMessageSimple::Depiler() {
  if (!FPile.empty()) FPile.pop_back();
}

IPtr<IPileGestionMessageSimple> ServiceMessageSimple() {
  IPtr<IPileGestionMessageSimple> pile;
  // The dictionary belongs to the main thread: other threads must not even look.
  if (EstThreadPrincipal()) TSingletonDictionnaireExtensions::TryGet(pile);
  return pile;
}

int32_t AfficherMessageSimple(bool AAfficher, StringView AMessage, StringView ATitre,
                              uint8_t AGenre, uint16_t ABoutons, void* AControle,
                              bool AAjusterLargeur, bool ALibererFenetre, uint8_t AEtatCaseACocher,
                              uint8_t AOptions) {
  // The local reference keeps the stack alive during the call, even if it leaves the dictionary
  // meanwhile.
  const IPtr<IPileGestionMessageSimple> pile = ServiceMessageSimple();
  if (!pile) return mrOui;
  return pile->AfficherMessage(AAfficher, AMessage, ATitre, AGenre, ABoutons, AControle,
                               AAjusterLargeur, ALibererFenetre, AEtatCaseACocher, AOptions);
}

int32_t AfficherMessageSimpleAvecDelai(StringView AMessage, StringView ATitre, int32_t ADelai,
                                       uint8_t AGenre, uint16_t ABoutons, uint8_t AOption1,
                                       uint8_t AOption2, uint8_t AOption3) {
  const IPtr<IPileGestionMessageSimple> pile = ServiceMessageSimple();
  // With no stack at all the answer is mrOui (6), whereas a registered but empty stack answers 0
  // to a timed message.
  if (!pile) return mrOui;
  return pile->AfficherMessageAvecDelai(AMessage, ATitre, ADelai, AGenre, ABoutons, AOption1,
                                        AOption2, AOption3);
}

// Returns the modal result rather than a yes/no flag: compare it with mrOui, since another nonzero
// result would also test as true.
int32_t ConfirmationSimple(StringView AMessage, StringView ATitre, uint8_t AOptions) {
  return AfficherMessageSimple(true, AMessage, ATitre, kGenreMessageConfirmation, kBoutonsOuiNon,
                               nullptr, false, true, 0, AOptions);
}

int32_t InformationSimple(StringView AMessage, StringView ATitre, uint8_t AOptions) {
  return AfficherMessageSimple(true, AMessage, ATitre, kGenreMessageInformation, kBoutonFermer,
                               nullptr, false, true, 0, AOptions);
}

int32_t ErreurSimple(StringView AMessage, uint8_t AOptions) {
  return AfficherMessageSimple(true, AMessage, u"", kGenreMessageErreur, kBoutonFermer, nullptr,
                               false, true, 0, AOptions);
}

int32_t ErreurSimpleAvecTitre(StringView AMessage, StringView ATitre, uint8_t AOptions) {
  return AfficherMessageSimple(true, AMessage, ATitre, kGenreMessageErreur, kBoutonFermer, nullptr,
                               false, true, 0, AOptions);
}

// Only the stack's presence counts: a registered stack gives false even when it is empty. Off the
// main thread ServiceMessageSimple gives null, so the line is written there even if a stack is
// registered.
bool EcrireSansServiceMessage(StringView ALigne) {
  if (ServiceMessageSimple()) return false;
  // The text is passed as an argument, not as the format, so a "%" in it is printed as it stands.
  std::fprintf(stderr, "%s\n", EnUtf8(ALigne).c_str());
  std::fflush(stderr);
  return true;
}
