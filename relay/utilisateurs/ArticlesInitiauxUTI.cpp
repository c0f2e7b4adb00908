/*
 * Finds or requests the rows the replica needs: the single server, the supervisor and the
 * supervisor's assignment. Each step looks in the local tables first and calls the main server
 * only when the row is missing and creation is allowed. The steps share their results through the
 * table set: the server step sets NumeroServeurMonoServeur and the user step sets the supervisor,
 * and the assignment step reads them, so it has to run last. A number of 0 means "none" all along.
 */
#include "relay/utilisateurs/ArticlesInitiauxUTI.h"

#include "CommunProduits/Base/ChainesRessources.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"

KZ_CHAINE_RESSOURCE(ArticlesInitiauxUTI, Superviseur, u"Superviseur");

namespace {

// The service's proxy, or null when the table set has none.
template <class I>
IPtr<I> Service(TBaseXiUTI& ABase) {
  IPtr<IInterface> service;
  if (!ABase.TryGetService(I::IID, service)) return nullptr;
  return Supports<I>(service);
}

// Runs a call to the main server: any failure (missing service, refusal, a row not yet in the
// replica) leaves the answer at 0.
template <class F>
uint32_t AppelerSansEchec(F AAppel) {
  try {
    return AAppel();
  } catch (...) {
    return 0;
  }
}

}  // namespace

String NomSuperviseur() { return ChargerChaine(ArticlesInitiauxUTI_RS_Superviseur); }

uint32_t TGestionnaireServeursDonneesInitiaux::ServeurInitial(bool ASansCreation,
                                                              StringView ANomSysteme) {
  // Looking up first keeps a repeated run from asking for a second server once the row has reached
  // the replica.
  const uint32_t numero = FBase.ServeurDonnees->NumeroServeurDeNomSysteme(ANomSysteme);
  if (numero != 0 || ASansCreation) return numero;
  return AppelerSansEchec([&] {
    const IPtr<IServiceServeurDonnees> service = Service<IServiceServeurDonnees>(FBase);
    if (!service) return 0u;
    // Starts at 0, so a call that leaves it untouched reads as a failure.
    TNumeroServeurDonnees cree{};
    service->Creer(String(ANomSysteme), false, cree);
    return static_cast<uint32_t>(cree);
  });
}

void TGestionnaireServeursDonneesInitiauxMonoServeur::CreerArticlesInitiaux(bool ASansCreation) {
  // Assigned even when the result is 0, which replaces any earlier number.
  FBase.ServeurDonnees->NumeroServeurMonoServeur = ServeurInitial(ASansCreation, u"MonoServeur");
}

void TGestionnaireUtilisateursInitiaux::CreerArticlesInitiaux(bool ASansCreation) {
  // When inactive, the supervisor already set in the table is left as it is.
  if (!FActif) return;
  TXiUtilisateur& utilisateurs = *FBase.Utilisateur;
  uint32_t numero = utilisateurs.PremierUtilisateurAvecFonction(FU_SPRHistorique);
  if (numero == 0 && !ASansCreation)
    numero = AppelerSansEchec([&] {
      const IPtr<IServiceUtilisateur> service = Service<IServiceUtilisateur>(FBase);
      if (!service) return 0u;
      TNumeroUtilisateur cree{};
      service->Creer(u"", NomSuperviseur(), u"", TypeLoginOffusque::Create(u"SPR"),
                     kFonctionsInitiales, cree);
      return static_cast<uint32_t>(cree);
    });
  // Both calls also run with 0, when no user qualifies and none could be created.
  utilisateurs.SetSuperviseur(numero);
  utilisateurs.ProtegerUtilisateur(numero);
}

uint32_t TGestionnaireAffectationsUtilisateursInitiaux::AffectationInitiale(bool ASansCreation,
                                                                            uint32_t AServeur,
                                                                            uint32_t AUtilisateur,
                                                                            uint32_t AGroupe) {
  TypeAffectationUtilisateur affectation;
  const uint32_t numero =
      FBase.AffectationUtilisateur->LireAffectation(AUtilisateur, AServeur, affectation);
  // An existing assignment wins whatever its group: if the user already has group 4 and AGroupe is
  // 9, the existing number is returned and group 4 stays.
  if (numero != 0 || ASansCreation) return numero;
  return AppelerSansEchec([&] {
    const IPtr<IServiceAffectationUtilisateur> service =
        Service<IServiceAffectationUtilisateur>(FBase);
    if (!service) return 0u;
    TNumeroAffectationUtilisateur cree{};
    service->AffecterUtilisateurAuGroupe(TNumeroServeurDonnees{AServeur},
                                         TNumeroUtilisateur{AUtilisateur},
                                         TNumeroGroupeUtilisateurs{AGroupe}, cree);
    return static_cast<uint32_t>(cree);
  });
}

uint32_t TGestionnaireAffectationsUtilisateursInitiaux::AffecterParNom(
    bool ASansCreation, StringView ANom, StringView APrenom,
    TypeOrigineCreationGroupeUtilisateur AOrigine) {
  // Origins outside the range from OCGU_Admin to OCGU_Mairie are turned down before any lookup.
  if (AOrigine < OCGU_Admin || AOrigine > OCGU_Mairie) return 0;
  const uint32_t groupe = FBase.GroupeUtilisateurs->NumeroGroupeDOrigine(AOrigine);
  // Only the name and first name are filled in, as the key for the search through the kVueNom
  // view.
  TypeUtilisateur cle;
  cle.Nom = String(ANom);
  cle.Prenom = String(APrenom);
  const uint32_t utilisateur = FBase.Utilisateur->Vue(TXiUtilisateur::kVueNom)->Chercher(&cle);
  const uint32_t serveur = FBase.ServeurDonnees->NumeroServeurMonoServeur;
  // A single missing element is enough to give up, so no request leaves with a 0 in it.
  if (groupe == 0 || utilisateur == 0 || serveur == 0) return 0;
  return AffectationInitiale(ASansCreation, serveur, utilisateur, groupe);
}

void TGestionnaireAffectationsUtilisateursInitiauxMonoProfil::CreerArticlesInitiaux(
    bool ASansCreation) {
  if (FBase.SecondeOption) {
    // The user is searched by name here, not through Superviseur(); a supervisor stored under
    // another name is not found this way and gets no assignment.
    AffecterParNom(ASansCreation, NomSuperviseur(), u"", OCGU_Admin);
    return;
  }
  const uint32_t serveur = FBase.ServeurDonnees->NumeroServeurMonoServeur;
  const uint32_t superviseur = FBase.Utilisateur->Superviseur();
  TypeAffectationUtilisateur affectation;
  // Any assignment on the server is enough to stop, even one whose group is not GA_Admin.
  if (FBase.AffectationUtilisateur->LireAffectation(superviseur, serveur, affectation) != 0) return;
  const std::vector<uint32_t> groupes =
      FBase.GroupeUtilisateurs->NumerosGroupesDAutorisation(GA_Admin);
  if (!groupes.empty()) AffectationInitiale(ASansCreation, serveur, superviseur, groupes.front());
}
