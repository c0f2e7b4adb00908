/*
 * Holds the list of servers administered at a distance and mirrors it in the application's XML
 * settings. The constructor reads the node; an addition, a removal or an edit in place then
 * rewrites the whole node before telling the subscribers. Identifiers are drawn in memory and
 * never written, so they hold only for the life of this list. A new address or port is no edit in
 * place: it becomes a queued removal and a queued addition, whose processings call back into the
 * list.
 */
#include "console/application/ListeServeursAdministresADistance.h"

#include <algorithm>
#include <string>
#include <utility>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Guid.h"
#include "CommunProduits/Serialisation/Textes/ConversionsTexte.h"
#include "CommunProduits/Serialisation/Xml/XMLUtils.h"
#include "CommunProduits/Transports/UtilitairesWinsock.h"

KZ_CHAINE_RESSOURCE(ListeServeursAdministresADistance, ServeurIntrouvable,
                    u"Serveur administre à distance introuvable");

namespace {

// A missing element or text leaves its field empty; false for a number or an address that does
// not read.
bool LireServeurADistance(const TNoeudXml& ANoeud, TypeServeurAdministreADistance& AServeur) {
  const auto nombre = [&ANoeud](StringView AChemin, int32_t& AValeur) {
    const String texte = TXMLUtils::ValeurXPath(ANoeud, AChemin);
    // Zero first, because an absent text is accepted with that value: no PORTTCP element gives
    // port 0.
    AValeur = 0;
    return texte.empty() || TryTexteEnEntier32(texte, AValeur);
  };
  // Read on 32 bits, then narrowed for the port: 65616 is stored as 80. The family is not narrowed
  // before its range is checked.
  int32_t port = 0;
  int32_t famille = 0;
  if (!nombre(u"PORTTCP/text()", port) || !nombre(u"FAMILLEADRESSERETENUE/text()", famille))
    return false;
  AServeur.Identifiant = NouveauGuid().Texte();
  AServeur.AdresseServeur = TXMLUtils::ValeurXPath(ANoeud, u"NOMDOMAINE/text()");
  // Kept in 16 bits, as the file was always read.
  AServeur.PortServeur = static_cast<uint16_t>(port);
  AServeur.Nom = TXMLUtils::ValeurXPath(ANoeud, u"NOM/text()");
  AServeur.Description = TXMLUtils::ValeurXPath(ANoeud, u"DESCRIPTION/text()");
  AServeur.AdresseIPRetenue = {};
  // Family 0 means that no address is retained, and ADRESSERETENUE is then not read. Any other
  // family must lie between 1 and 65535 and the text must read as an address of it. On false
  // AServeur is already partly filled, so the caller must discard it.
  return famille == 0 ||
         (famille > 0 && famille <= UINT16_MAX &&
          EssayerTexteEnAdresseSocket(static_cast<uint16_t>(famille),
                                      TXMLUtils::ValeurXPath(ANoeud, u"ADRESSERETENUE/text()"),
                                      AServeur.AdresseIPRetenue));
}

String Decimal(int64_t AValeur) { return DepuisUtf8(std::to_string(AValeur)); }

}  // namespace

TListeServeursAdministresADistance::TListeServeursAdministresADistance(
    IPtr<IPersistanceParametresApplicatif> APersistance,
    IPtr<IGestionTraitementDiffere> ATraitementDiffere, std::vector<uint16_t> APortsInterdits)
    : TImplemente(true),
      FPersistance(std::move(APersistance)),
      FTraitementDiffere(std::move(ATraitementDiffere)),
      FPortsInterdits(std::move(APortsInterdits)),
      FAbonnes(InstancierInvocateurMultiple(
          EntreeServiceInvocable<IAbonneListeServeursAdministresADistance>(), geiAbandonner)) {
  // Last, once the members exist, since reading may also write the file. No subscriber is told of
  // the servers read.
  Lire();
}

// Appends to FServeurs without emptying it, so a second call would double the entries. An absent
// node leaves the members as they were built.
void TListeServeursAdministresADistance::Lire() {
  TNoeudXml noeud;
  bool modele = false;
  int32_t version = 0;
  if (!FPersistance->AtteindreNoeud(kNoeudListeServeursAdminADistance, noeud, modele, version))
    return;
  // Only the exact text "true" activates the list; an absent element, "True" or "1" gives false.
  FActive = TXMLUtils::ValeurXPath(noeud, u"ACTIVE/text()") == u"true";
  bool ignore = false;
  for (const TNoeudXml& element : noeud.Selectionner(u"SERVEURS/SERVEUR")) {
    TypeServeurAdministreADistance serveur;
    if (LireServeurADistance(element, serveur))
      FServeurs.push_back(std::move(serveur));
    else
      ignore = true;
  }
  // One unreadable entry is enough to write the node again from those kept, which removes the
  // unreadable ones from the file for good.
  if (ignore) Ecrire();
}

// The element names must stay those that Lire and LireServeurADistance look for.
void TListeServeursAdministresADistance::Ecrire() {
  if (TNoeudXml noeud = FPersistance->AjouterNoeud(kNoeudListeServeursAdminADistance, 1, true)) {
    TXMLUtils::AjouterNoeudTexte(noeud, u"ACTIVE", FActive ? u"true" : u"false");
    TNoeudXml serveurs = noeud.AjouterElement(u"SERVEURS");
    for (const TypeServeurAdministreADistance& serveur : FServeurs) {
      TNoeudXml element = serveurs.AjouterElement(u"SERVEUR");
      TXMLUtils::AjouterNoeudTexte(element, u"NOMDOMAINE", serveur.AdresseServeur);
      TXMLUtils::AjouterNoeudTexte(element, u"PORTTCP", Decimal(serveur.PortServeur));
      TXMLUtils::AjouterNoeudTexte(element, u"NOM", serveur.Nom);
      TXMLUtils::AjouterNoeudTexte(element, u"DESCRIPTION", serveur.Description);
      // Without a retained address this writes 0 and an empty text, a pair that the reading
      // accepts.
      const uint16_t famille = serveur.AdresseIPRetenue.Famille;
      TXMLUtils::AjouterNoeudTexte(element, u"FAMILLEADRESSERETENUE", Decimal(famille));
      TXMLUtils::AjouterNoeudTexte(
          element, u"ADRESSERETENUE",
          famille == 0 ? String() : AdresseSocketEnTexte(serveur.AdresseIPRetenue));
    }
  }
  // Also reached when no node was obtained; the list is then not part of what is written.
  FPersistance->EcrireFichier();
}

IAbonneListeServeursAdministresADistance& TListeServeursAdministresADistance::Abonnes() {
  return *FAbonnes->GetInvocateurDe<IAbonneListeServeursAdministresADistance>();
}

// Returns a copy: changing it leaves the list untouched until ModifierServeur is called. An
// unknown identifier raises.
TypeServeurAdministreADistance TListeServeursAdministresADistance::GetServeur(
    const String& AIdentifiant) {
  for (const TypeServeurAdministreADistance& serveur : FServeurs)
    if (serveur.Identifiant == AIdentifiant) return serveur;
  throw Exception(ChargerChaine(ListeServeursAdministresADistance_RS_ServeurIntrouvable));
}

String TListeServeursAdministresADistance::AjouterServeur(
    const TypeServeurAdministreADistance& AServeur) {
  TypeServeurAdministreADistance serveur = AServeur;
  // Whatever identifier the caller supplied is replaced, so that two additions of the same record
  // stay distinct entries.
  serveur.Identifiant = NouveauGuid().Texte();
  // Copied before the record is moved into the list, as the notice and the result still need it.
  const String identifiant = serveur.Identifiant;
  FServeurs.push_back(std::move(serveur));
  Ecrire();
  // Told last, so that a subscriber that calls GetServeur with this identifier finds the entry.
  Abonnes().SurAjoutServeurAdministreADistance(identifiant);
  return identifiant;
}

// An unknown identifier is ignored, without writing or notice. An edit in place keeps the entry's
// identifier and its retained IP address; the one in AServeur is not taken.
void TListeServeursAdministresADistance::ModifierServeur(
    const String& AIdentifiant, const TypeServeurAdministreADistance& AServeur) {
  const auto it = std::find_if(FServeurs.begin(), FServeurs.end(), [&](const auto& AEntree) {
    return AEntree.Identifiant == AIdentifiant;
  });
  if (it == FServeurs.end()) return;
  // Going from port 8080 to 8081 takes this branch, and the server comes back under a new
  // identifier because AjouterServeur draws one. A new name or description alone goes on to the
  // edit in place.
  if (it->AdresseServeur != AServeur.AdresseServeur || it->PortServeur != AServeur.PortServeur) {
    // Another server for the registry: its entity goes and a new one comes, after this event.
    // The modes without deferred processing change no server.
    if (!FTraitementDiffere) return;
    // A counted reference, shared by both processings, so that the list lives until they have run.
    const IPtr<IListeServeursAdministresADistance> liste(this);
    // The removal is queued ahead of the addition. Nothing has changed in the list or the file
    // when this method returns.
    FTraitementDiffere->Ajouter(
        CreerReference<ITraitementDiffere, TTraitementDiffereSuppressionServeur>(liste,
                                                                                 AIdentifiant),
        true);
    FTraitementDiffere->Ajouter(
        CreerReference<ITraitementDiffere, TTraitementDiffereAjoutServeur>(liste, AServeur), true);
    return;
  }
  it->Nom = AServeur.Nom;
  it->AdresseServeur = AServeur.AdresseServeur;
  it->PortServeur = AServeur.PortServeur;
  it->Description = AServeur.Description;
  Ecrire();
  Abonnes().SurModificationServeurAdministreADistance(AIdentifiant);
}

// An unknown identifier erases nothing, but the file is still written and the subscribers still
// told. AIdentifiant must not refer to a string inside FServeurs, since it is read again after the
// erasure.
void TListeServeursAdministresADistance::SupprimerServeur(const String& AIdentifiant) {
  const auto it = std::find_if(FServeurs.begin(), FServeurs.end(), [&](const auto& AEntree) {
    return AEntree.Identifiant == AIdentifiant;
  });
  if (it != FServeurs.end()) FServeurs.erase(it);
  Ecrire();
  Abonnes().SurSuppressionServeurAdministreADistance(AIdentifiant);
}

// Setting the current value again does not touch the file. A real change is written, but the
// subscribers get no notice of it.
void TListeServeursAdministresADistance::SetActive(bool AActive) {
  if (AActive == FActive) return;
  FActive = AActive;
  Ecrire();
}

// The record is held by value, so the caller's may change or vanish before the processing runs.
TTraitementDiffereAjoutServeur::TTraitementDiffereAjoutServeur(
    IPtr<IListeServeursAdministresADistance> AListe, TypeServeurAdministreADistance AServeur)
    : FListe(std::move(AListe)), FServeur(std::move(AServeur)) {
  FNom = u"TTraitementDiffereAjoutServeur";
}

// The returned identifier is dropped here: the subscribers learn it from the addition's notice.
void TTraitementDiffereAjoutServeur::Executer() { FListe->AjouterServeur(FServeur); }

TTraitementDiffereSuppressionServeur::TTraitementDiffereSuppressionServeur(
    IPtr<IListeServeursAdministresADistance> AListe, String AIdentifiant)
    : FListe(std::move(AListe)), FIdentifiant(std::move(AIdentifiant)) {
  FNom = u"TTraitementDiffereSuppressionServeur";
}

// The entry is looked up when this runs, so one removed in the meantime only causes another write
// and notice.
void TTraitementDiffereSuppressionServeur::Executer() { FListe->SupprimerServeur(FIdentifiant); }
