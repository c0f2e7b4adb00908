/*
 * Gives the server tables their sorted views and references as static data, and adds the rules of
 * the concrete tables on top. A lookup fills a key record with one field and searches the view
 * sorted on that field. The data server table also carries one protected article number through
 * clearing, saving and rollback, so its overrides must stay in step with each other.
 */
#include "relay/utilisateurs/ServeursDonnees.h"

const TypeDescriptionTableUTI& TXiServeurDonnees_Base::DescriptionTable() {
  // The generic table keeps a reference to this description, not a copy, so it must outlive the
  // tables; a function-local static does. The order of the views is that of the kVue constants.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"GUID"}, true), VueUTI({u"NomSysteme"}, true), VueUTI({u"NomPublie"}, true, true)},
      {}};
  return description;
}

TXiServeurDonnees_Base::TXiServeurDonnees_Base() : TXiTableUTI(DescriptionTable(), {}) {}

uint32_t TXiServeurDonnees::NumeroServeurDeGUID(StringView AGUID) {
  TypeServeurDonnees cle;
  // The view compares the GUID alone, so the other fields of the key can keep their defaults.
  cle.GUID = String(AGUID);
  return Chercher(kVueGUID, cle);
}

uint32_t TXiServeurDonnees::NumeroServeurDeNomSysteme(StringView ANomSysteme) {
  TypeServeurDonnees cle;
  cle.NomSysteme = String(ANomSysteme);
  return Chercher(kVueNomSysteme, cle);
}

void TXiServeurDonnees::InitialiserContenu(TypeServeurDonnees& AContenu) {
  TXiServeurDonnees_Base::InitialiserContenu(AContenu);
  AContenu.Synchronise = true;
}

void TXiServeurDonnees::Vider() {
  TXiServeurDonnees_Base::Vider();
  // A number kept from before the clearing could block the deletion of an unrelated article.
  NumeroServeurMonoServeur = 0;
}

bool TXiServeurDonnees::PeutSupprimer(uint32_t ANumero) {
  // With 0 remembered, no real article number matches and the inherited rule decides alone.
  return ANumero != NumeroServeurMonoServeur && TXiServeurDonnees_Base::PeutSupprimer(ANumero);
}

// The saved state always carries the number, so that a rollback gives back the value the table
// had when the transaction began (the state of a level is not a table made without constructor).
std::unique_ptr<TSauvegardeXi> TXiServeurDonnees::Sauvegarder() const {
  // The argument's type fixes the type of the saved state; EtatSauvegarde must be asked for the
  // same uint32_t, since its cast is unchecked.
  return SauvegarderAvec(NumeroServeurMonoServeur);
}

void TXiServeurDonnees::CopierEtat(const TSauvegardeXi& ASource) {
  TXiServeurDonnees_Base::CopierEtat(ASource);
  // Outside single-server mode the current number stays as it is.
  if (GestionMonoServeur) NumeroServeurMonoServeur = EtatSauvegarde<uint32_t>(ASource);
}

const TypeDescriptionTableUTI& TXiModeleServeurDonnees_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{{VueUTI({u"NomModeleServeurDonnees"}, true)},
                                                   {}};
  return description;
}

TXiModeleServeurDonnees_Base::TXiModeleServeurDonnees_Base()
    : TXiTableUTI(DescriptionTable(), {}) {}

const TypeDescriptionTableUTI& TXiServeurSecondaire_Base::DescriptionTable() {
  // Target: the data servers.
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"GUID"}, true), VueUTI({u"NumeroServeurDonnees", u"Genre", u"NomPublie"}, true)},
      {ReferenceUTI(u"NumeroServeurDonnees", 0)}};
  return description;
}

TXiServeurSecondaire_Base::TXiServeurSecondaire_Base(TXiServeurDonnees* AServeursDonnees)
    : TXiTableUTI(DescriptionTable(), {AServeursDonnees}) {}

uint32_t TXiServeurSecondaire::NumeroServeurSecondaireDeGUID(StringView AGUID) {
  TypeServeurSecondaire cle;
  cle.GUID = String(AGUID);
  // View 0 is the GUID view by its place in DescriptionTable; reordering the views there would
  // change what this searches.
  return Chercher(0, cle);
}

void TXiServeurSecondaire::InitialiserContenu(TypeServeurSecondaire& AContenu) {
  TXiServeurSecondaire_Base::InitialiserContenu(AContenu);
  AContenu.Synchronise = true;
}
