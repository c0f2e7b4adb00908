/*
 * Runs an in-place edit of a port, then checks what was typed and shows the resulting message.
 * Both entry points first end an edit already running and give up in that case, then go through
 * one of the two validators, which share the same message step. The validators can also be called
 * alone on a value obtained elsewhere.
 */
#include "CommunProduits/Affichage/Listes/SaisiePort.h"

#include <algorithm>

#include "CommunProduits/Affichage/Controles/ChampsSaisie.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Transports/PortsTcp.h"

namespace {

constexpr int32_t kLongueurTextePort = 30;

bool AfficherSiMessage(bool AValide, StringView AMessageRegle, bool AMessage) {
  // The test is on the message and not on AValide: an accepted port can still come with a warning,
  // which is shown while the result stays true.
  if (!AMessageRegle.empty())
    AfficherMessageSimple(AMessage, AMessageRegle, u"", kGenreMessageInformation, kBoutonFermer,
                          nullptr, false, false, 0, 0);
  return AValide;
}

// The index of the last forbidden port, as the checks expect it: 1 for a list of two, -1 for an
// empty one.
int DernierInterdit(std::span<const uint16_t> AInterdits) {
  return static_cast<int>(AInterdits.size()) - 1;
}

}  // namespace

bool ValiderPortSaisi(uint16_t APort, bool AAccepterReserve, bool AMessage,
                      std::span<const uint16_t> AInterdits) {
  String message;
  const bool valide =
      VerifierPort(APort, AAccepterReserve, AInterdits, DernierInterdit(AInterdits), message);
  return AfficherSiMessage(valide, message, AMessage);
}

bool ValiderPortTexteSaisi(String& ATexte, bool AAccepterReserve,
                           std::span<const uint16_t> AInterdits, uint16_t& APort, bool AMessage) {
  // Spaces, tabs and no-break spaces go, inside the text as well as around it. The caller's string
  // itself is changed.
  std::erase_if(ATexte, [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u00A0'; });
  String message;
  const bool valide = ValiderPortTexte(ATexte, AAccepterReserve, AInterdits,
                                       DernierInterdit(AInterdits), APort, message);
  return AfficherSiMessage(valide, message, AMessage);
}

bool SaisirPort(uint16_t& APort, TControl* AControl, const TRect& ARect,
                TypeToucheDeValidation& AToucheFin, bool AEnTexte, bool AAccepterReserve,
                bool AMessage, bool AObligatoire, std::span<const uint16_t> AInterdits) {
  // Set before the first return, so that the caller reads a defined key even when no edit takes
  // place.
  AToucheFin = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  if (AEnTexte) {
    String texte = PortEnTexte(APort);
    if (!LancerSaisieDynamique(AControl, ARect, kLongueurTextePort, true, false, nullptr,
                               AToucheFin, texte))
      return false;
    return ValiderPortTexteSaisi(texte, AAccepterReserve, AInterdits, APort, AMessage);
  }
  // The numeric edit works on 32 bits; its limits of 0 and 65535 make the cast back to 16 bits
  // lossless.
  int32_t valeur = APort;
  if (!LancerSaisieEntierDynamique(AControl, ARect, false, 0, 65535, true, AObligatoire, nullptr,
                                   AToucheFin, valeur, u"", false))
    return false;
  // Stored before the check, so APort holds the typed number even when the result is false. A
  // cancelled edit leaves it unchanged.
  APort = static_cast<uint16_t>(valeur);
  if (APort == 0 && !AObligatoire) return true;
  return ValiderPortSaisi(APort, AAccepterReserve, AMessage, AInterdits);
}

bool SaisirPortDansCellule(uint16_t& APort, TVeskListe* AListe, TypeToucheDeValidation& AToucheFin,
                           std::span<const uint16_t> AInterdits) {
  AToucheFin = tvAucune;
  if (TSingletonGestionSaisies::SortirSiEnSaisie(false)) return false;
  // The edit starts from the current port as text; when it is cancelled, APort keeps its value.
  String texte = PortEnTexte(APort);
  if (!EditerTexteCellule(*AListe, kLongueurTextePort, true, false, nullptr, AToucheFin, texte,
                          nullptr))
    return false;
  return ValiderPortTexteSaisi(texte, true, AInterdits, APort, true);
}
