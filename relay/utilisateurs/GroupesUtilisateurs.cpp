/*
 * Describes the table of user groups and its three indexed views, fills in a new group's defaults,
 * and looks groups up by role origin or by access level.
 */
#include "relay/utilisateurs/GroupesUtilisateurs.h"

namespace {

// These are positions in the view list of DescriptionTable; reordering one without the other would
// search the wrong view.
enum : size_t { kVueNom, kVueAutorisations, kVueOrigine };

}  // namespace

const TypeDescriptionTableUTI& TXiGroupeUtilisateurs_Base::DescriptionTable() {
  static const TypeDescriptionTableUTI description{
      {VueUTI({u"Nom"}, true), VueUTI({u"Autorisations", u"Nom"}, false),
       VueUTI({u"OrigineCreation"}, true, true)},
      {}};
  return description;
}

TXiGroupeUtilisateurs_Base::TXiGroupeUtilisateurs_Base() : TXiTableUTI(DescriptionTable(), {}) {}

void TXiGroupeUtilisateurs::InitialiserContenu(TypeGroupeUtilisateurs& AContenu) {
  TXiGroupeUtilisateurs_Base::InitialiserContenu(AContenu);
  AContenu.Autorisations = GA_Modif;
  AContenu.DeconnexionAuto = false;
  // Set even though automatic disconnection starts off, so switching it on finds a non-zero delay.
  AContenu.DelaiDeconnexion = 7200;
  AContenu.Synchronise = true;
  AContenu.OrigineCreation = OCGU_Utilisateur;
}

// Origins 1 to 9 may each appear once; origin 0 stays out of the index, so users can make many
// groups.
TypeModeIndexation TXiGroupeUtilisateurs::ModeVueOrigine(const TypeGroupeUtilisateurs& AContenu) {
  return AContenu.OrigineCreation >= OCGU_Admin && AContenu.OrigineCreation <= OCGU_Mairie
             ? modeUnique
             : modeNonIndexe;
}

uint32_t TXiGroupeUtilisateurs::NumeroGroupeDOrigine(
    TypeOrigineCreationGroupeUtilisateur AOrigine) {
  TypeGroupeUtilisateurs cle;
  cle.OrigineCreation = AOrigine;
  return ModeVueOrigine(cle) == modeUnique ? Chercher(kVueOrigine, cle) : 0;
}

std::vector<uint32_t> TXiGroupeUtilisateurs::NumerosGroupesDAutorisation(
    TypeGenreAutorisation AAutorisation) {
  // Only the access level is filled in; the name merely orders the groups found.
  TypeGroupeUtilisateurs cle;
  cle.Autorisations = AAutorisation;
  return ChercherTous(kVueAutorisations, cle, 1);
}
