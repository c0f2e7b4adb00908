#include "console/pages/TableAffUtilisateursConnectes.h"

#include <algorithm>
#include <cmath>

#include "CommunProduits/Affichage/Widgets/DatesCalendrier.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Comparaisons/TypesCommuns.h"

KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, AucuneConnexion, u"Vevezo (aucune connexion)");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, UneConnexion, u"Vevezo (1 connexion)");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Connexions, u"Vevezo (%d connexions)");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, NonDisponible, u"Non disponible");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Connecte, u"Connecté");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, ConnecteExclusif,
                    u"Connecté en mode usage exclusif");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, ConsultationTemporaire,
                    u"En consultation temporaire");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Administratif, u"Administratif");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Enseignant, u"Enseignant");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, VieScolaire, u"Vie scolaire");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, BaseLocale, u"Base locale au client");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Annee, u"Année %s");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Archive, u"Archive du %s");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Sauvegarde, u"Sauvegarde du %s");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Jours, u"%0:d jours");
KZ_CHAINE_RESSOURCE(TableAffUtilisateursConnectes, Jour, u"%0:d jour");

namespace {

using G = TypeGenreApplicationVesk;
using S = TypeStatutConnexion;

bool EstServeurSansUtilisateur(G AGenre) {
  return AGenre == G::GAI_Vevezo || AGenre == G::GAI_ServeurHttp || AGenre == G::GAI_ServiceWeb ||
         AGenre == G::GAI_ClientEchangeData;
}

bool EstConnexionAutorisee(S AStatut) {
  return AStatut == S::AutoriseModif || AStatut == S::AutoriseModifRestreinte ||
         AStatut == S::AutoriseConsult;
}

String TexteMode(const TypeAffUtilisateurConnecte& ALigne) {
  if (EstServeurSansUtilisateur(ALigne.GenreClient)) return u"-";
  switch (ALigne.GenreUtilisateur) {
    case 0:
      return ChargerChaine(TableAffUtilisateursConnectes_RS_Administratif);
    case 1:
      return ChargerChaine(TableAffUtilisateursConnectes_RS_Enseignant);
    case 2:
      return ChargerChaine(TableAffUtilisateursConnectes_RS_VieScolaire);
    default:
      return {};
  }
}

String TexteDuree(const TypeAffUtilisateurConnecte& ALigne) {
  if (ALigne.HeureConnexion == 0) return u"-";
  if (!EstConnexionAutorisee(ALigne.Statut)) return {};
  const double duree = std::max(0.0, Maintenant() - ALigne.HeureConnexion);
  const double jours = std::floor(duree);
  String texte;
  if (jours >= 2)
    texte = Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Jours),
                   {static_cast<int64_t>(jours)});
  else if (jours == 1)
    texte = Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Jour), {int64_t{1}});
  return texte + FormatDateTime(u"hh:nn:ss", duree - jours);
}

// From five characters before the first dash, when the dash stands after position 5.
String TexteApplication(StringView AStrVersion) {
  const size_t tiret = AStrVersion.find(u'-');
  if (tiret == StringView::npos || tiret + 1 <= 5) return String(AStrVersion);
  return String(AStrVersion.substr(tiret - 5));
}

String TexteBase(const TypeAffUtilisateurConnecte& ALigne) {
  if (ALigne.GenreClient == G::GAI_Vevezo) return u"-";
  if (ALigne.StrBase.empty())
    return ChargerChaine(ALigne.GenreBaseDemandee == GBD_BaseLocaleClient
                             ? TableAffUtilisateursConnectes_RS_BaseLocale
                             : TableAffUtilisateursConnectes_RS_NonDisponible);
  switch (ALigne.GenreBaseDemandee) {
    case GBD_BaseAnneePrecedente:
      return Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Annee), {ALigne.StrBase});
    case GBD_BaseArchive:
      return Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Archive), {ALigne.StrBase});
    case GBD_BaseSauvegarde:
      return Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Sauvegarde), {ALigne.StrBase});
    case GBD_BaseLocaleClient:
      return ChargerChaine(TableAffUtilisateursConnectes_RS_BaseLocale);
    default:
      return ALigne.StrBase;
  }
}

int ComparerTextesAffiches(StringView A, StringView B) {
  // Equal texts are frequent among thousands of sessions and need no collation.
  if (A == B) return 0;
  int resultat = 0;
  ComparerChaines(A, B, resultat);
  return resultat;
}

template <class T>
int Signe(const T& A, const T& B) {
  return (A > B) - (A < B);
}

}  // namespace

TAffichageListeUtilisateurConnecte::TAffichageListeUtilisateurConnecte() {
  DeclarerChampsArborescence(u"Pere", u"", u"Deployable", u"Deploye", u"ValeurTri", u"Visible");
}

void TAffichageListeUtilisateurConnecte::Remplir(IServiceInfosServeur* AService) {
  // The remote call's wait lets user input through, and with it another fill of this table: the
  // table is emptied only once the sessions are read, so that the last fill alone remains.
  TAffUtilisateurConnecteDynArray sessions;
  bool lu = AService != nullptr;
  try {
    if (lu)
      AService->GetInfosClientsConnectes({FAS_ClientExecutable}, FServeurModeExclusif, sessions);
  } catch (...) {
    lu = false;
  }
  Vider();
  FRechercheGroupesMode.clear();
  FRechercheGroupesVevezo.clear();
  FLignesVevezo.clear();
  if (!lu) return;
  try {
    std::map<TGUID, int32_t> connexionsParPasserelle;
    for (const TypeAffUtilisateurConnecte& session : sessions)
      if (!session.ConnexionDirecte) ++connexionsParPasserelle[session.IdentifiantPasserelle];
    const auto connexions = [&connexionsParPasserelle](const TypeAffUtilisateurConnecte& ASession) {
      const auto compte = connexionsParPasserelle.find(ASession.IdentifiantPasserelle);
      return ASession.GenreClient == G::GAI_Vevezo && compte != connexionsParPasserelle.end()
                 ? compte->second
                 : 0;
    };
    // The relays' own lines first, so that their users find them in any order received; the
    // display order comes from the one sort at the end.
    for (const bool relais : {true, false})
      for (const TypeAffUtilisateurConnecte& session : sessions)
        if ((session.GenreClient == G::GAI_Vevezo && session.ConnexionDirecte) == relais)
          AjouterLigne(session, connexions(session));
  } catch (...) {
    return;
  }
  RecalculerVisibles();
  Retrier();
}

void TAffichageListeUtilisateurConnecte::SetColonnesTri(TColonnes AColonnes) {
  FColonnesTri = std::move(AColonnes);
  Retrier();
}

void TAffichageListeUtilisateurConnecte::AjouterLigne(const TypeAffUtilisateurConnecte& ASession,
                                                      int32_t ANbConnexions) {
  TypeAffUtilisateurConnecte ligne = ASession;
  ligne.ValeurTri = 0;
  ligne.Visible = true;
  ligne.Deploye = true;
  ligne.Deployable = false;
  ligne.Pere = 0;
  CalculerTextes(ligne, ANbConnexions);
  if (ligne.GenreClient == G::GAI_Vevezo && ligne.ConnexionDirecte && ANbConnexions > 0) {
    FLignesVevezo[ligne.IdentifiantPasserelle] = ligne;
    return;
  }
  ligne.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_aucun;
  if (!ligne.ConnexionDirecte || FOrdonnerParMode) RattacherParents(ligne);
  AjouterArticle(ligne);
}

void TAffichageListeUtilisateurConnecte::CalculerTextes(TypeAffUtilisateurConnecte& ALigne,
                                                        int32_t ANbConnexions) const {
  auto& textes = ALigne.StrAffiche;
  auto texte = [&textes](C AColonne) -> String& { return textes[static_cast<size_t>(AColonne)]; };

  ALigne.Version = {};
  texte(C::TCUC_Appli).clear();
  if (FAfficherVersions) {
    texte(C::TCUC_Appli) = TexteApplication(ALigne.StrVersion);
    TypeVersion::TryDepuisChaine(texte(C::TCUC_Appli), ALigne.Version);
  }
  texte(C::TCUC_DureeCnx) = TexteDuree(ALigne);

  String& utilisateur = texte(C::TCUC_NomUtil);
  if (ALigne.GenreClient == G::GAI_Vevezo)
    utilisateur =
        ANbConnexions == 0 ? ChargerChaine(TableAffUtilisateursConnectes_RS_AucuneConnexion)
        : ANbConnexions == 1
            ? ChargerChaine(TableAffUtilisateursConnectes_RS_UneConnexion)
            : Format(ChargerChaine(TableAffUtilisateursConnectes_RS_Connexions), {ANbConnexions});
  else if (ALigne.GenreClient == G::GAI_ServeurHttp)
    utilisateur = LibelleProduit(ALigne.Produit) + u".net";
  else
    utilisateur = ALigne.StrIdentite;
  if (utilisateur.empty())
    utilisateur = ChargerChaine(TableAffUtilisateursConnectes_RS_NonDisponible);

  String& etat = texte(C::TCUC_EtatCnx);
  if (EstServeurSansUtilisateur(ALigne.GenreClient))
    etat = ChargerChaine(TableAffUtilisateursConnectes_RS_Connecte);
  else if (ALigne.ModeExclusif)
    etat = ChargerChaine(TableAffUtilisateursConnectes_RS_ConnecteExclusif);
  else if (FServeurModeExclusif &&
           (ALigne.Statut == S::AutoriseModif || ALigne.Statut == S::AutoriseModifRestreinte))
    etat = ChargerChaine(TableAffUtilisateursConnectes_RS_ConsultationTemporaire);
  else
    etat = LibelleStatutConnexion(ALigne.Statut);

  texte(C::TCUC_Poste) = ALigne.Poste;
  texte(C::TCUC_Mode) = TexteMode(ALigne);
  texte(C::TCUC_Base) = TexteBase(ALigne);
}

void TAffichageListeUtilisateurConnecte::RattacherParents(TypeAffUtilisateurConnecte& ALigne) {
  if (FOrdonnerParMode) RattacherAuGroupeMode(ALigne);
  if (!ALigne.ConnexionDirecte) RattacherAuVevezo(ALigne);
}

void TAffichageListeUtilisateurConnecte::RattacherAuGroupeMode(TypeAffUtilisateurConnecte& ALigne) {
  auto [groupe, nouveau] = FRechercheGroupesMode.try_emplace(ALigne.GenreUtilisateur, 0);
  if (nouveau) {
    TypeAffUtilisateurConnecte sonde;
    sonde.GenreUtilisateur = ALigne.GenreUtilisateur;
    sonde.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_mode;
    sonde.Visible = true;
    sonde.Deploye = true;
    sonde.Deployable = true;
    sonde.StrAffiche[static_cast<size_t>(C::TCUC_Mode)] = TexteMode(sonde);
    groupe->second = AjouterArticle(sonde);
  }
  ALigne.Pere = groupe->second;
}

void TAffichageListeUtilisateurConnecte::RattacherAuVevezo(TypeAffUtilisateurConnecte& ALigne) {
  // A gateway without its own line gets an empty one, never another relay's.
  const auto modele = FLignesVevezo.find(ALigne.IdentifiantPasserelle);
  TypeAffUtilisateurConnecte sonde;
  if (modele != FLignesVevezo.end())
    sonde = modele->second;
  else
    sonde.IdentifiantPasserelle = ALigne.IdentifiantPasserelle;
  if (FOrdonnerParMode) {
    sonde.GenreUtilisateur = ALigne.GenreUtilisateur;
    sonde.Pere = ALigne.Pere;
  }
  auto [vevezo, nouveau] = FRechercheGroupesVevezo.try_emplace(
      std::make_pair(sonde.IdentifiantPasserelle, sonde.GenreUtilisateur), 0);
  if (nouveau) {
    sonde.Visible = true;
    sonde.Deployable = true;
    sonde.Deploye = true;
    sonde.GenreCumul = TypeGenreCumulUtilisateurConnecte::gcuc_vevezo;
    vevezo->second = AjouterArticle(sonde);
  }
  ALigne.Pere = vevezo->second;
}

int TAffichageListeUtilisateurConnecte::ComparerSurColonne(const TypeAffUtilisateurConnecte& A,
                                                           const TypeAffUtilisateurConnecte& B,
                                                           C AColonne) const {
  switch (AColonne) {
    case C::TCUC_DureeCnx:
      return Signe(B.HeureConnexion.Valeur, A.HeureConnexion.Valeur);
    case C::TCUC_Appli: {
      int resultat = ComparerTextesAffiches(LibelleProduit(A.Produit), LibelleProduit(B.Produit));
      if (resultat == 0)
        resultat = ComparerTextesAffiches(CodeGenreApplication(A.GenreClient),
                                          CodeGenreApplication(B.GenreClient));
      if (resultat == 0 && FAfficherVersions)
        resultat = TypeVersion::Comparer(A.Version, B.Version);
      return resultat;
    }
    default: {
      const auto i = static_cast<size_t>(AColonne);
      return ComparerTextesAffiches(A.StrAffiche[i], B.StrAffiche[i]);
    }
  }
}

int TAffichageListeUtilisateurConnecte::ComparerPourTri(const void* AArticle1,
                                                        const void* AArticle2) {
  const auto& a = *static_cast<const TypeAffUtilisateurConnecte*>(AArticle1);
  const auto& b = *static_cast<const TypeAffUtilisateurConnecte*>(AArticle2);
  if (a.GenreCumul == TypeGenreCumulUtilisateurConnecte::gcuc_mode)
    return ComparerSurColonne(a, b, C::TCUC_Mode);
  for (size_t i = 0; i < FColonnesTri.size(); ++i) {
    const int resultat =
        ComparerSurColonne(a, b, FColonnesTri[i]) * GetSensTri(static_cast<int32_t>(i) + 1);
    if (resultat != 0) return resultat;
  }
  const int resultat = ComparerSurColonne(a, b, C::TCUC_NomUtil);
  return resultat != 0 ? resultat : ComparerSurColonne(a, b, C::TCUC_DureeCnx);
}

bool TAffichageListeUtilisateurConnecte::GetInfosCumul(uint32_t ANumero,
                                                       TypeInfoCumul& AInfosCumul) {
  const TypeAffUtilisateurConnecte* ligne = Contenu(ANumero);
  if (!ligne) return false;
  switch (ligne->GenreCumul) {
    case TypeGenreCumulUtilisateurConnecte::gcuc_vevezo: {
      const int32_t niveau = FOrdonnerParMode ? 2 : 1;
      AInfosCumul = TypeInfoCumul::CreateLevel(ligne->Deploye, niveau, niveau + 1, dcCustom);
      AInfosCumul.AvecCouleurs = false;
      AInfosCumul.CustomColIndex = 0;
      AInfosCumul.OptionsCumul = {ocSelectionnable, ocDeployable};
      return true;
    }
    case TypeGenreCumulUtilisateurConnecte::gcuc_mode:
      if (!FOrdonnerParMode) return false;
      AInfosCumul = TypeInfoCumul::CreateLigneSeule(ligne->Deploye, dcLigne);
      AInfosCumul.Texte = ligne->StrAffiche[static_cast<size_t>(C::TCUC_Mode)];
      return true;
    default:
      return false;
  }
}
