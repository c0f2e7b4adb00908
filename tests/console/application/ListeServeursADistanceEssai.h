/*
 * Gives tests a list of remote servers held in memory, with no settings file behind it. Ajouter
 * prepares entries without a trace, while the interface's three changing methods write to Journal,
 * so a test can compare exactly what the code under test asked for. The journal's lines take their
 * text from TexteServeurEssai. Serveurs, Journal and ErreurAjout are public so that a test can
 * arrange the list, read the outcome or force a failure.
 */
#pragma once

#include <string>
#include <vector>

#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "console/application/ListeServeursAdministresADistance.h"

// Name, address, port and description joined by bars; an entry "A" at a.fr, port 1, without a
// description gives "A|a.fr|1|". The identifier is left out, so the callers add it themselves.
inline std::string TexteServeurEssai(const TypeServeurAdministreADistance& AServeur) {
  return EnUtf8(AServeur.Nom) + "|" + EnUtf8(AServeur.AdresseServeur) + "|" +
         std::to_string(AServeur.PortServeur) + "|" + EnUtf8(AServeur.Description);
}

// The list at a distance as the page sees it: entries in memory, every change written to the
// journal; an addition under a name already held is cancelled, as a list that refuses it would.
class TListeEnregistreeEssai final
    : public TImplemente<TObjetInterfacable, IListeServeursAdministresADistance> {
 public:
  TListeEnregistreeEssai() : TImplemente(true) {}

  std::vector<TypeServeurAdministreADistance> GetServeurs() override { return Serveurs; }
  TypeServeurAdministreADistance GetServeur(const String& AIdentifiant) override {
    for (const TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Identifiant == AIdentifiant) return serveur;
    // The same text as the real list raises, so a caller that shows it behaves alike with both.
    throw Exception(u"Serveur administre à distance introuvable");
  }
  String AjouterServeur(const TypeServeurAdministreADistance& AServeur) override {
    // An addition is expected without an identifier; a given one is noted, then replaced below.
    // The note stays even if the addition fails afterwards.
    if (!AServeur.Identifiant.empty()) Journal.push_back("identifiant donné");
    // Checked before ErreurAjout, so a name already held gives a cancellation even when a failure
    // is also armed. Both throws come before the entry is stored, leaving Serveurs unchanged.
    for (const TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Nom == AServeur.Nom)
        throw EResultatAnnulation(
            IPtr<IResultat>(CreerReference<IErreur, TErreurAnnulation>(u"nom pris")));
    if (ErreurAjout) throw Exception(u"disque plein");
    TypeServeurAdministreADistance serveur = AServeur;
    // Incremented first, and only by additions that succeed: the first entry is "id1", and a
    // refused one uses up no number.
    serveur.Identifiant = DepuisUtf8("id" + std::to_string(++FCompteur));
    Serveurs.push_back(serveur);
    Journal.push_back("ajout " + EnUtf8(serveur.Identifiant) + " " + TexteServeurEssai(serveur));
    return serveur.Identifiant;
  }
  void ModifierServeur(const String& AIdentifiant,
                       const TypeServeurAdministreADistance& AServeur) override {
    // Noted before the search, so a change to an unknown identifier shows in the journal though no
    // entry is touched.
    Journal.push_back("modif " + EnUtf8(AIdentifiant) + " " + TexteServeurEssai(AServeur));
    for (TypeServeurAdministreADistance& serveur : Serveurs)
      if (serveur.Identifiant == AIdentifiant) serveur = AServeur;
  }
  void SupprimerServeur(const String& AIdentifiant) override {
    // Noted whether or not an entry goes, as for a modification.
    Journal.push_back("suppr " + EnUtf8(AIdentifiant));
    std::erase_if(Serveurs,
                  [&](const auto& AServeur) { return AServeur.Identifiant == AIdentifiant; });
  }
  bool GetActive() override { return true; }
  void SetActive(bool) override {}
  std::vector<uint16_t> GetPortsInterdits() override { return {49300, 49400, 49500, 49600}; }
  IPtr<IInvocateurMultipleInterface> GetAbonnes() override { return nullptr; }

  // Not part of the interface: fills the list without a journal line or a check for duplicate
  // names. The identifier comes from the name, so "A" gives "id-A", which a test can write in
  // advance and which cannot clash with the numbered "id1".
  void Ajouter(const char* ANom, const char* AAdresse, uint16_t APort) {
    TypeServeurAdministreADistance serveur;
    serveur.Nom = DepuisUtf8(ANom);
    serveur.AdresseServeur = DepuisUtf8(AAdresse);
    serveur.PortServeur = APort;
    serveur.Identifiant = DepuisUtf8(std::string("id-") + ANom);
    Serveurs.push_back(serveur);
  }

  std::vector<TypeServeurAdministreADistance> Serveurs;
  std::vector<std::string> Journal;
  // When set, an addition under a free name fails with an ordinary exception, as opposed to the
  // cancellation for a name already held.
  bool ErreurAjout = false;

 private:
  int FCompteur = 0;
};
