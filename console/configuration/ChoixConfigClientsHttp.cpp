#include "console/configuration/ChoixConfigClientsHttp.h"

#include <algorithm>
#include <filesystem>

#include "CommunProduits/Affichage/Controles/AidesFiches.h"
#include "CommunProduits/Affichage/Dialogues/FichePatience.h"
#include "CommunProduits/Affichage/Listes/EditionTexteCellule.h"
#include "CommunProduits/Affichage/Listes/GrilleListe.h"
#include "CommunProduits/Affichage/Plateforme/Bureau.h"
#include "CommunProduits/Affichage/Plateforme/Entrees.h"
#include "CommunProduits/Affichage/Selection/KzListeSelec.h"
#include "CommunProduits/Affichage/Widgets/CacheImages.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Objets/Texte/TableauxChaines.h"
#include "CommunProduits/Plateforme/DossiersExecution.h"
#include "CommunProduits/Plateforme/Fichiers.h"

KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, AdresseMalFormee,
                    u"\"%s\" n'est pas une adresse bien formée.");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, PasDeProxy, u"(pas de serveur proxy)");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, AucunServeur, u"(aucun serveur)");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TitreProxies, u"Serveurs proxy");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TitreExceptions, u"Serveurs en accès direct");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TitreUrlsConfig,
                    u"Adresses de configuration automatique");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, Tester, u"Tester");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TestProxy, u"Test du serveur proxy %s");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TestSansProxy,
                    u"Test sans passer par un serveur proxy");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, TestUrlConfig,
                    u"Test de l'adresse de configuration automatique %s");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, ColAdresse, u"Adresse de test");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, ColResultat, u"Résultat");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, ColDetail, u"Détail");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, ColProxy, u"Serveur proxy utilisé");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, AjouterAdresseTest, u"Ajouter une adresse de test");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, MeilleureConfiguration,
                    u"Chercher une meilleure configuration");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, ModificationsSuggerees, u"Modifications suggérées");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, UtiliserSysteme,
                    u"Utiliser les paramètres de proxy par défaut du système");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, UtiliserPersonnalises,
                    u"Utiliser des paramètres personnalisés");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, UtiliserUrlConfig,
                    u"Utiliser une adresse de configuration automatique (peut être lent)");
KZ_CHAINE_RESSOURCE(
    ChoixConfigClientsHttp, UtiliserWpad,
    u"Détecter automatiquement les paramètres (Protocole WPAD, peut être très lent)");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, PourHttp, u"Pour les connexions HTTP :");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, PourHttps, u"Pour les connexions HTTPS :");
KZ_CHAINE_RESSOURCE(ChoixConfigClientsHttp, MotifDeuxPoints, u"%s :");

namespace {

constexpr int32_t kLongueurMaxSaisie = 200;

bool MemeTexte(StringView A, StringView B) {
  return MinusculesInvariantes(A) == MinusculesInvariantes(B);
}

TOuvertureFichier& OuvertureFichier() {
  static TOuvertureFichier ouverture;
  return ouverture;
}

}  // namespace

bool ShiftEtCtrlEnfonces() {
  return (GetKeyState(VK_SHIFT) & 0x8000) != 0 && (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

void DefinirOuvertureFichier(TOuvertureFichier AOuverture) {
  OuvertureFichier() = std::move(AOuverture);
}

bool VerifierAdresseBienFormee(StringView ATexte) {
  TypeUrlDecomposee url;
  if (url.TrySetUrlComplete(ATexte)) return true;
  InformationSimple(Format(ChargerChaine(ChoixConfigClientsHttp_RS_AdresseMalFormee), {ATexte}),
                    u"");
  return false;
}

String EcrireTracesAutoProxy(StringView ATraces) {
  const String base = DossierExecutionUtilisateur();
  if (base.empty()) return {};
  // The shared temporary folder would let another user plant a link under the fixed name.
  const String dossier = base + u"/Morvane";
  if (CreerDossiers(dossier, 0700) != 0) return {};
  namespace fs = std::filesystem;
  std::error_code erreur;
  const fs::path cheminDossier(EnUtf8(dossier));
  if (!fs::is_directory(fs::symlink_status(cheminDossier, erreur))) return {};
  fs::permissions(cheminDossier, fs::perms::owner_all, fs::perm_options::replace, erreur);
  if (erreur) return {};
  const String chemin = dossier + u"/TracesAutoProxy.log";
  const std::string octets = EnUtf8(ATraces);
  if (EcrireFichierAtomique(
          chemin, {reinterpret_cast<const uint8_t*>(octets.data()), octets.size()}, 0600) != 0)
    return {};
  return chemin;
}

// --- Lines of a chooser

TContenuSelecConfigHttp::TContenuSelecConfigHttp(IPtr<IConfigClientsHttp> AConfig)
    : TContenuSelec(false), FConfig(std::move(AConfig)) {}

void TContenuSelecConfigHttp::Recharger() { FLignes = LireLignes(); }

bool TContenuSelecConfigHttp::Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&,
                                      int32_t& ANombreLignes, bool) {
  Recharger();
  ANombreLignes = static_cast<int32_t>(FLignes.size());
  return false;
}

TypeEtatCoche TContenuSelecConfigHttp::GetEtatCocheInitial(TListeSelec*, int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return cEtatDecoche;
  return EstMarquee(FLignes[static_cast<size_t>(ALigne)]) ? cEtatCoche : cEtatDecoche;
}

String TContenuSelecConfigHttp::GetTexteCellule(TListeSelec*, int32_t, int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return {};
  return FLignes[static_cast<size_t>(ALigne)];
}

bool TContenuSelecConfigHttp::EstNonEditable(TListeSelec*, int32_t, int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return false;
  return !Modifiable(FLignes[static_cast<size_t>(ALigne)]);
}

bool TContenuSelecConfigHttp::SaisirTexte(TListeSelec* AListe, String& ATexte) {
  TypeToucheDeValidation touche = tvAucune;
  return EditerTexteCellule(*AListe->GetGrille(), kLongueurMaxSaisie, true, false, nullptr, touche,
                            ATexte, nullptr);
}

bool TContenuSelecConfigHttp::Ecrire(StringView AAncien, StringView ATexte) {
  const String texte(Rogner(ATexte));
  if (texte.empty() || (!AAncien.empty() && texte == AAncien)) return false;
  if (VerifierAdresses() && !VerifierAdresseBienFormee(texte)) return false;
  if (AAncien.empty())
    Ajouter(texte);
  else
    Renommer(AAncien, texte);
  Recharger();
  return true;
}

bool TContenuSelecConfigHttp::EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode,
                                            int32_t, int32_t& ALigne) {
  String ancien;
  if (AMode != cEditSelecNouveau) {
    if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return false;
    ancien = FLignes[static_cast<size_t>(ALigne)];
    if (ancien.empty() || !Modifiable(ancien)) return false;
  }
  String texte = ancien;
  if (!SaisirTexte(AListe, texte)) return false;
  if (!Ecrire(ancien, texte)) return false;
  const String ecrit(Rogner(texte));
  const auto trouve = std::find_if(FLignes.begin(), FLignes.end(),
                                   [&](const String& L) { return MemeTexte(L, ecrit); });
  ALigne = trouve == FLignes.end() ? -1 : static_cast<int32_t>(trouve - FLignes.begin());
  return true;
}

std::vector<String> TContenuSelecConfigHttp::TextesDe(const TypeLignesSelec& ALignes) const {
  std::vector<String> textes;
  for (int32_t ligne : ALignes)
    if (ligne >= 0 && static_cast<size_t>(ligne) < FLignes.size() &&
        !FLignes[static_cast<size_t>(ligne)].empty())
      textes.push_back(FLignes[static_cast<size_t>(ligne)]);
  return textes;
}

bool TContenuSelecConfigHttp::AutoriserSuppression(TListeSelec*, const TypeLignesSelec& ALignes,
                                                   String&) {
  const std::vector<String> textes = TextesDe(ALignes);
  return !textes.empty() && std::all_of(textes.begin(), textes.end(),
                                        [this](const String& T) { return Modifiable(T); });
}

bool TContenuSelecConfigHttp::Supprimer(TListeSelec*, const TypeLignesSelec& ALignes) {
  const std::vector<String> textes = TextesDe(ALignes);
  if (textes.empty()) return false;
  SupprimerLignes(textes);
  Recharger();
  return true;
}

// --- Proxies

TContenuSelecProxy::TContenuSelecProxy(IPtr<IConfigClientsHttp> AConfig, bool AHttps)
    : TContenuSelecConfigHttp(std::move(AConfig)), FHttps(AHttps) {}

String TContenuSelecProxy::ProxyCourant() {
  return FHttps ? FConfig->GetProxyHttpsVesk() : FConfig->GetProxyHttpVesk();
}

std::vector<String> TContenuSelecProxy::LireLignes() {
  std::vector<String> lignes{String()};
  for (String& proxy : FConfig->GetTabProxiesConnus()) lignes.push_back(std::move(proxy));
  return lignes;
}

bool TContenuSelecProxy::EstMarquee(const String& ALigne) {
  return MemeTexte(ALigne, ProxyCourant());
}

bool TContenuSelecProxy::Modifiable(const String& ALigne) {
  return !ALigne.empty() && FConfig->PeutSupprimerProxyConnu(ALigne);
}

void TContenuSelecProxy::Renommer(StringView AAncien, StringView ANouveau) {
  FConfig->RenommerProxyConnu(AAncien, ANouveau);
  if (FHttps)
    FConfig->SetProxyHttpsVesk(ANouveau);
  else
    FConfig->SetProxyHttpVesk(ANouveau);
}

String TContenuSelecProxy::GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) {
  if (ALigne == 0) return ChargerChaine(ChoixConfigClientsHttp_RS_PasDeProxy);
  return TContenuSelecConfigHttp::GetTexteCellule(AListe, ACol, ALigne);
}

String TContenuSelecProxy::ProxyDeLigne(int32_t ALigne) const {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return {};
  return FLignes[static_cast<size_t>(ALigne)];
}

void TContenuSelecProxy::ValiderLigne(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return;
  if (FHttps)
    FConfig->SetProxyHttpsVesk(ProxyDeLigne(ALigne));
  else
    FConfig->SetProxyHttpVesk(ProxyDeLigne(ALigne));
}

bool TContenuSelecProxy::Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                                 const TypeLignesSelec&) {
  const TypeLignesSelec lignes = AListe ? AListe->GetLignesCochees() : ALignesCochees;
  if (lignes.size() != 1) return false;
  ValiderLigne(lignes.front());
  return true;
}

// --- Direct-access servers

bool TContenuSelecException::EstMarquee(const String& ALigne) {
  const std::vector<String> courantes = FConfig->GetTabExceptionsProxiesVesk();
  return std::any_of(courantes.begin(), courantes.end(),
                     [&](const String& E) { return MemeTexte(E, ALigne); });
}

void TContenuSelecException::ValiderLignes(TypeLignesSelec ALignes) {
  std::sort(ALignes.begin(), ALignes.end());
  ALignes.erase(std::unique(ALignes.begin(), ALignes.end()), ALignes.end());
  FConfig->SetTabExceptionsProxiesVesk(TextesDe(ALignes));
}

bool TContenuSelecException::Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                                     const TypeLignesSelec&) {
  ValiderLignes(AListe ? AListe->GetLignesCochees() : ALignesCochees);
  return true;
}

// --- Automatic-configuration addresses

bool TContenuSelecUrlConfig::EstMarquee(const String& ALigne) {
  return MemeTexte(ALigne, FConfig->GetUrlConfigProxies());
}

void TContenuSelecUrlConfig::ValiderLigne(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return;
  FConfig->SetUrlConfigProxies(FLignes[static_cast<size_t>(ALigne)]);
}

bool TContenuSelecUrlConfig::Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                                     const TypeLignesSelec&) {
  const TypeLignesSelec lignes = AListe ? AListe->GetLignesCochees() : ALignesCochees;
  if (lignes.size() != 1) return false;
  ValiderLigne(lignes.front());
  return true;
}

// --- Results

TContenuSelecResultat::TContenuSelecResultat(IPtr<IConfigClientsHttp> AConfig,
                                             TypeTabResultatsTestsConfigClientsHttp AResultats)
    : TContenuSelecConfigHttp(std::move(AConfig)), FResultats(std::move(AResultats)) {}

const TypeResultatTestConfigClientsHttp* TContenuSelecResultat::ResultatDe(int32_t ALigne) const {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FLignes.size()) return nullptr;
  for (const TypeResultatTestConfigClientsHttp& r : FResultats)
    if (MemeTexte(r.UrlTest, FLignes[static_cast<size_t>(ALigne)])) return &r;
  return nullptr;
}

bool TContenuSelecResultat::Modifiable(const String& ALigne) {
  return FConfig->UrlTestPresente(ALigne);
}

const char16_t* TContenuSelecResultat::NomImageEtat(TypeEtatTestConfigClientsHttp AEtat) {
  switch (AEtat) {
    case etcErreurComm:
      return u"CocheCroixRouge";
    case etcAuthProxyNecessaire:
      return u"VerrouJaune";
    case etcErreurServeur:
      return u"CocheGrise";
    case etcSucces:
      return u"CocheVerte";
  }
  return u"";
}

String TContenuSelecResultat::GetTexteCellule(TListeSelec* AListe, int32_t ACol, int32_t ALigne) {
  if (ACol == 0) return TContenuSelecConfigHttp::GetTexteCellule(AListe, ACol, ALigne);
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDe(ALigne);
  if (!resultat) return {};
  switch (ACol) {
    case 1:
      return LibellesEtatsTestConfigClientsHttp()[resultat->Etat];
    case 2:
      return resultat->InfoCompl;
    case 3:
      return resultat->Proxy;
    default:
      return {};
  }
}

String TContenuSelecResultat::GetTexteTitre(TListeSelec*, int32_t ACol, TypeLigneTitre) {
  switch (ACol) {
    case 0:
      return ChargerChaine(ChoixConfigClientsHttp_RS_ColAdresse);
    case 1:
      return ChargerChaine(ChoixConfigClientsHttp_RS_ColResultat);
    case 2:
      return ChargerChaine(ChoixConfigClientsHttp_RS_ColDetail);
    case 3:
      return ChargerChaine(ChoixConfigClientsHttp_RS_ColProxy);
    default:
      return {};
  }
}

TGraphic* TContenuSelecResultat::GetImageCellule(TListeSelec*, int32_t ACol, int32_t ALigne,
                                                 TypeOptionsAffichageImageCellule& AOptions) {
  if (ACol != 1) return nullptr;
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDe(ALigne);
  IPtr<IGestionCacheImages> cache;
  if (!resultat || !TSingletonDictionnaireExtensions::TryGet(cache)) return nullptr;
  // The state reads from its first letter, after the picture; the whole text is in the hint too.
  AOptions.HAlign = taLeftJustify;
  AOptions.Hint = LibellesEtatsTestConfigClientsHttp()[resultat->Etat];
  return cache->GetImage(NomImageEtat(resultat->Etat));
}

bool TContenuSelecResultat::OuvrirTracesAutoProxy(int32_t ALigne) {
  const TypeResultatTestConfigClientsHttp* resultat = ResultatDe(ALigne);
  if (!resultat || resultat->TracesAutoProxy.empty()) return false;
  const String chemin = EcrireTracesAutoProxy(resultat->TracesAutoProxy);
  if (chemin.empty()) return true;
  if (OuvertureFichier())
    OuvertureFichier()(chemin);
  else
    OuvrirDansBureau(chemin);
  return true;
}

bool TContenuSelecResultat::EditerCellule(TListeSelec* AListe, TypeModeEditionSelec AMode,
                                          int32_t ACol, int32_t& ALigne) {
  if (AMode != cEditSelecNouveau && ALigne >= 0 && static_cast<size_t>(ALigne) < FLignes.size() &&
      !Modifiable(FLignes[static_cast<size_t>(ALigne)])) {
    if (ShiftEtCtrlEnfonces()) OuvrirTracesAutoProxy(ALigne);
    return false;
  }
  if (ACol != 0 && AMode != cEditSelecNouveau) return false;
  return TContenuSelecConfigHttp::EditerCellule(AListe, AMode, ACol, ALigne);
}

int32_t TContenuSelecResultat::LargeurColonneEtat(
    TListeSelec& AListe, const TypeTabResultatsTestsConfigClientsHttp& AResultats) {
  TVeskListe& grille = *AListe.GetGrille();
  TCanvas& canvas = *grille.GetCanvasDessin();
  canvas.GetFont()->Assign(*grille.GetFont());
  grille.SetPoliceStandard();
  IPtr<IGestionCacheImages> cache;
  TSingletonDictionnaireExtensions::TryGet(cache);
  int32_t requise = 0;
  for (const TypeResultatTestConfigClientsHttp& resultat : AResultats) {
    const TGraphic* image = cache ? cache->GetImage(NomImageEtat(resultat.Etat)) : nullptr;
    // The picture, its gap to the text, the text, the cell's two margins and the text's own.
    requise = std::max(requise,
                       (image ? image->GetWidth() + grille.ValeurZoomee(2) : 0) +
                           canvas.TextWidth(LibellesEtatsTestConfigClientsHttp()[resultat.Etat]) +
                           3 * grille.MargeCelluleZoomee());
  }
  return std::max(kLargeurColonneEtat, (requise * 96 + grille.GetDPI() - 1) / grille.GetDPI());
}

bool TContenuSelecResultat::AfficherResultats(
    const IPtr<IConfigClientsHttp>& AConfig, StringView ATitre,
    const TypeTabResultatsTestsConfigClientsHttp& AResultats, uint8_t AOptions) {
  auto* contenu = Creer<TContenuSelecResultat>(AConfig, AResultats);
  auto* fiche = CreerComposant<TKzSelecAvecMeilleureConfiguration>(
      GetProprietaireDialogue(), ATitre, SkinDataDuService(1), TRect{});
  struct TLiberation {
    TKzSelecAvecMeilleureConfiguration* Fiche;
    TContenuSelecResultat* Contenu;
    ~TLiberation() {
      Detruire(Fiche);
      Contenu->Liberer();
    }
  } liberation{fiche, contenu};
  fiche->SetPosition(poOwnerFormCenter);
  TListeSelec* liste = fiche->GetListeSelection();
  const int32_t etat = -LargeurColonneEtat(*liste, AResultats);
  if ((AOptions & 1) != 0)
    liste->DefinirColonnes({0, 1, 2, 3}, {-300, etat, -130, -200});
  else
    liste->DefinirColonnes({0, 1, 2}, {-300, etat, -130});
  liste->SetNombreLignesFixes(1);
  liste->DefinirColonnesEditables({0}, {0});
  const String ajouter = ChargerChaine(ChoixConfigClientsHttp_RS_AjouterAdresseTest);
  liste->SetLibellesCreation(ajouter, ajouter);
  liste->SetAvecBoutonExportCSV(true);
  if ((AOptions & 2) != 0)
    fiche->DefinirActionCustom(ChargerChaine(ChoixConfigClientsHttp_RS_MeilleureConfiguration),
                               [fiche](const TRect&) {
                                 fiche->MeilleureConfigurationDemandee = true;
                                 fiche->Fermer(mrOk);
                                 return cActionNeutre;
                               });
  fiche->Executer(contenu, {cSelecModale, cSelecResizeable, cSelecResterSurPerteFocus},
                  {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecEditionPure,
                   cSelecSupprPoubelle, cSelecSupprAvecInfoFantome, cSelecSansBoutonRecherche});
  return fiche->MeilleureConfigurationDemandee;
}

// --- Proposals

TContenuSelecProposition::TContenuSelecProposition(
    IPtr<IConfigClientsHttp> AConfig, TypeTabPropositionsModifConfigClientsHttp APropositions)
    : TContenuSelec(false), FConfig(std::move(AConfig)), FPropositions(std::move(APropositions)) {}

String TContenuSelecProposition::TexteProposition(const TypePropositionModifConfigClientsHttp& A) {
  const auto ou = [](const String& AValeur, const TChaineRessource& ASinon) {
    return AValeur.empty() ? ChargerChaine(ASinon) : AValeur;
  };
  switch (A.GenreConfigProxy) {
    case gcpConfigSysteme:
      return u"<b>" + ChargerChaine(ChoixConfigClientsHttp_RS_UtiliserSysteme) + u"</b>";
    case gcpConfigVesk:
      return u"<b>" + ChargerChaine(ChoixConfigClientsHttp_RS_UtiliserPersonnalises) +
             u"</b><br/><table><tr><td>" + ChargerChaine(ChoixConfigClientsHttp_RS_PourHttp) +
             u"</td><td>" + ou(A.ProxyHttpVesk, ChoixConfigClientsHttp_RS_PasDeProxy) +
             u"</td></tr><tr><td>" + ChargerChaine(ChoixConfigClientsHttp_RS_PourHttps) +
             u"</td><td>" + ou(A.ProxyHttpsVesk, ChoixConfigClientsHttp_RS_PasDeProxy) +
             u"</td></tr><tr><td>" +
             Format(ChargerChaine(ChoixConfigClientsHttp_RS_MotifDeuxPoints),
                    {ChargerChaine(ChoixConfigClientsHttp_RS_TitreExceptions)}) +
             u"</td><td>" +
             ou(JoindreNonVides(A.TabExceptionsProxiesVesk, u", "),
                ChoixConfigClientsHttp_RS_AucunServeur) +
             u"</td></tr></table>";
    case gcpUrlConfig:
      return u"<b>" + ChargerChaine(ChoixConfigClientsHttp_RS_UtiliserUrlConfig) + u"</b><br/>" +
             A.UrlConfigProxies;
    case gcpWpad:
      return u"<b>" + ChargerChaine(ChoixConfigClientsHttp_RS_UtiliserWpad) + u"</b>";
  }
  return {};
}

bool TContenuSelecProposition::Charger(TListeSelec*, TypeLignesSelec&, TypeLignesSelec&,
                                       int32_t& ANombreLignes, bool) {
  ANombreLignes = static_cast<int32_t>(FPropositions.size());
  return false;
}

String TContenuSelecProposition::GetTexteCellule(TListeSelec*, int32_t, int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FPropositions.size()) return {};
  return TexteProposition(FPropositions[static_cast<size_t>(ALigne)]);
}

void TContenuSelecProposition::AppliquerLigne(int32_t ALigne) {
  if (ALigne < 0 || static_cast<size_t>(ALigne) >= FPropositions.size()) return;
  FConfig->AppliquerPropositionModifConfig(FPropositions[static_cast<size_t>(ALigne)]);
}

bool TContenuSelecProposition::Valider(TListeSelec* AListe, const TypeLignesSelec& ALignesCochees,
                                       const TypeLignesSelec&) {
  const TypeLignesSelec lignes = AListe ? AListe->GetLignesCochees() : ALignesCochees;
  if (lignes.size() != 1) return false;
  AppliquerLigne(lignes.front());
  return true;
}

void TContenuSelecProposition::AfficherPropositions(
    const IPtr<IConfigClientsHttp>& AConfig,
    const TypeTabPropositionsModifConfigClientsHttp& APropositions) {
  auto* contenu = Creer<TContenuSelecProposition>(AConfig, APropositions);
  auto* fiche = CreerComposant<TKzSelec>(
      GetProprietaireDialogue(), ChargerChaine(ChoixConfigClientsHttp_RS_ModificationsSuggerees),
      SkinDataDuService(1), TRect{});
  struct TLiberation {
    TKzSelec* Fiche;
    TContenuSelecProposition* Contenu;
    ~TLiberation() {
      Detruire(Fiche);
      Contenu->Liberer();
    }
  } liberation{fiche, contenu};
  fiche->SetPosition(poOwnerFormCenter);
  fiche->GetListeSelection()->DefinirColonnes({0}, {-450});
  fiche->Executer(contenu, {cSelecModale, cSelecResizeable},
                  {cSelecSansBoutonRecherche, cSelecAdapterHauteurLignes});
}

// --- Testers

void TTesteurProxy::Tester(const TypeLignesSelec& ASelection) {
  if (ASelection.size() != 1) return;
  const String proxy = FContenuSelec->ProxyDeLigne(ASelection.front());
  const TypeTabResultatsTestsConfigClientsHttp resultats =
      SousPatience(ChargerChaine(ChoixConfigClientsHttp_RS_Tester),
                   [&] { return FConfigHttp->TesterProxy(proxy, FAttente); });
  const String titre = proxy.empty()
                           ? ChargerChaine(ChoixConfigClientsHttp_RS_TestSansProxy)
                           : Format(ChargerChaine(ChoixConfigClientsHttp_RS_TestProxy), {proxy});
  TContenuSelecResultat::AfficherResultats(FConfigHttp, titre, resultats, 0);
  (void)FSelec;
}

void TTesteurUrlConfig::Tester(const TypeLignesSelec& ASelection) {
  if (ASelection.size() != 1) return;
  const std::vector<String>& lignes = FContenuSelec->Lignes();
  const int32_t ligne = ASelection.front();
  if (ligne < 0 || static_cast<size_t>(ligne) >= lignes.size()) return;
  const String url = lignes[static_cast<size_t>(ligne)];
  const TypeTabResultatsTestsConfigClientsHttp resultats =
      SousPatience(ChargerChaine(ChoixConfigClientsHttp_RS_Tester),
                   [&] { return FConfigHttp->TesterUrlConfig(url, FAttente); });
  TContenuSelecResultat::AfficherResultats(
      FConfigHttp, Format(ChargerChaine(ChoixConfigClientsHttp_RS_TestUrlConfig), {url}), resultats,
      0);
  (void)FSelec;
}

// --- The choosers

namespace {

TypeOptionsListeSelec OptionsListeChoix() {
  return {cSelecAvecLigneNouveau, cSelecEditableDoubleClic, cSelecSupprPoubelle,
          cSelecSupprAvecInfoFantome, cSelecSansBoutonRecherche};
}

template <class TContenu>
bool Choisir(TContenu* AContenu, StringView ATitre, TControl* AControle,
             TypeOptionsListeSelec AOptionsListe,
             const std::function<void(TKzSelec*, TContenu*)>& APreparer) {
  TKzSelec* fiche = TKzSelec::CreerSousControle(ATitre, AControle);
  struct TLiberation {
    TKzSelec* Fiche;
    TContenu* Contenu;
    ~TLiberation() {
      Detruire(Fiche);
      Contenu->Liberer();
    }
  } liberation{fiche, AContenu};
  fiche->GetListeSelection()->DefinirColonnes({0}, {300});
  // The one column is typed in, on the "Nouveau" line as on the others.
  fiche->GetListeSelection()->DefinirColonnesEditables({0}, {0});
  if (APreparer) APreparer(fiche, AContenu);
  return fiche->Executer(AContenu, {cSelecModale, cSelecResizeable, cSelecResterSurPerteFocus},
                         AOptionsListe) == mrOk;
}

}  // namespace

bool ChoisirProxy(const IPtr<IConfigClientsHttp>& AConfig, const IPtr<IAttente>& AAttente,
                  TControl* AControle, bool AHttps) {
  return Choisir<TContenuSelecProxy>(
      Creer<TContenuSelecProxy>(AConfig, AHttps),
      ChargerChaine(ChoixConfigClientsHttp_RS_TitreProxies), AControle, OptionsListeChoix(),
      [&](TKzSelec* AFiche, TContenuSelecProxy* AContenu) {
        AFiche->DefinirActionCustom(
            ChargerChaine(ChoixConfigClientsHttp_RS_Tester), [=](const TRect&) {
              TTesteurProxy(AConfig, AAttente, AFiche, AContenu)
                  .Tester(AFiche->GetListeSelection()->GetLignesSelectionnees());
              return cActionNeutre;
            });
      });
}

bool ChoisirExceptions(const IPtr<IConfigClientsHttp>& AConfig, TControl* AControle) {
  TypeOptionsListeSelec options = OptionsListeChoix();
  options.Inclure(cSelecAvecCheck);
  options.Inclure(cSelecToujoursValidable);
  return Choisir<TContenuSelecException>(Creer<TContenuSelecException>(AConfig),
                                         ChargerChaine(ChoixConfigClientsHttp_RS_TitreExceptions),
                                         AControle, options, nullptr);
}

bool ChoisirUrlConfig(const IPtr<IConfigClientsHttp>& AConfig, const IPtr<IAttente>& AAttente,
                      TControl* AControle) {
  return Choisir<TContenuSelecUrlConfig>(
      Creer<TContenuSelecUrlConfig>(AConfig),
      ChargerChaine(ChoixConfigClientsHttp_RS_TitreUrlsConfig), AControle, OptionsListeChoix(),
      [&](TKzSelec* AFiche, TContenuSelecUrlConfig* AContenu) {
        AFiche->DefinirActionCustom(
            ChargerChaine(ChoixConfigClientsHttp_RS_Tester), [=](const TRect&) {
              TTesteurUrlConfig(AConfig, AAttente, AFiche, AContenu)
                  .Tester(AFiche->GetListeSelection()->GetLignesSelectionnees());
              return cActionNeutre;
            });
      });
}
