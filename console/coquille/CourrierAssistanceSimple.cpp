/*
 * Turns the fields of one support request into a subject and an HTML body, sends them by HTTP or
 * SMTP and shows the user the outcome. The constructor sets the contact address, the version and
 * the list of functions; the other fields must be filled before EnvoyerMailAssistance is called.
 * Both routes compose with ConstruireSujet and ConstruireCorpsHtml and go through the same kept
 * attachments, so they carry the same text. A route hands back a result object, and
 * EnvoyerMailAssistance alone turns it into a message and a true or false.
 */
#include "console/coquille/CourrierAssistanceSimple.h"

#include "CommunProduits/Application/Diagnostics/AidesDeveloppeur.h"
#include "CommunProduits/Application/MessageSimple.h"
#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Objets/Balisage/FragmentSgml.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Objets/Texte/Decoupage.h"
#include "CommunProduits/Plateforme/Fichiers.h"

KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Client, u"Client");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Sav, u"SAV");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, EnvoiRuzDirect, u"Envoi RUZ direct");
// A value and not a label: it goes as it stands into the langue_logiciel meta entry and the
// X-LangueLogiciel header.
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, LangueLogiciel, u"fr-FR");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, NumeroTicket, u"Numéro de ticket :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, NumeroCompte, u"N° de compte :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Heberge, u"Hébergé");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, NumeroUai, u"N° UAI :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Etablissement, u"Établissement :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Expediteur, u"Expéditeur :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Ligne, u"Ligne");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Directe, u"directe");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Standard, u"standard");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Portable, u"Portable :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, IdTechnicien, u"Id technicien");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, ConnecteAUnServeur, u"connecté à un serveur");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, VersionBase, u"Version de la base :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, VersionLogiciel, u"Version du logiciel :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, Fonction, u"Fonction :");
KZ_CHAINE_RESSOURCE(CourrierAssistanceSimple, DescriptionProbleme, u"Description du problème :");

namespace {

// Ends each line of the body, and is also the line break looked for in the user's description.
constexpr char16_t kFinLigne[] = u"\r\n";
// SMTP's limit on a line, in characters of the body that is all US-ASCII by then.
constexpr size_t kLongueurLigneMax = 998;
// What an attached file may weigh once read whole; a larger one is left out.
constexpr uint64_t kTailleFichierJointMax = 64ull << 20;

String VraiFaux(bool AValeur) { return AValeur ? u"True" : u"False"; }

String Rogne(StringView ATexte) { return String(Rogner(ATexte)); }

// A value from the user, the key store or the application inside an attribute or an element:
// escaped with its quotes (the body's final pass makes it US-ASCII).
String Echappe(StringView AValeur) { return EchapperTexteXml(AValeur, true); }

// The search resumes after each match in the source text and never looks at what was inserted, so
// the replacement may contain the searched text: "a\r\nb" with "\r\n" replaced by "<br>\r\n" gives
// "a<br>\r\nb". ACherche must not be empty, or the position would never move forward.
String Remplacer(StringView ATexte, StringView ACherche, StringView ARemplacement) {
  String resultat;
  size_t debut = 0;
  for (size_t trouve; (trouve = ATexte.find(ACherche, debut)) != StringView::npos;
       debut = trouve + ACherche.size())
    resultat.append(ATexte.substr(debut, trouve - debut)).append(ARemplacement);
  return resultat.append(ATexte.substr(debut));
}

// Gathers the body line by line. Ligne writes its text as it is, so whoever calls it escapes the
// values first; Meta and Rangee escape the value themselves and must be given plain text, or an
// "&" would be escaped twice.
class TCorpsHtml {
 public:
  void Ligne(StringView ATexte) { FTexte.append(ATexte).append(kFinLigne); }
  void Meta(StringView ANom, StringView AValeur) {
    Ligne(Format(u"<meta name=\"%0:s\" content=\"%1:s\"/>", {String(ANom), Echappe(AValeur)}));
  }
  void Rangee(StringView ALibelle, StringView AValeur) {
    Ligne(u"   <tr>");
    Ligne(u"      <td>" + String(ALibelle) + u"</td>");
    Ligne(u"      <td><b>" + Echappe(AValeur) + u"</b></td>");
    Ligne(u"   </tr>");
  }
  String& Texte() { return FTexte; }

 private:
  String FTexte;
};

// The dialling prefix is shown only when there is a number to go with it; otherwise the result is
// the formatted number alone.
String TexteTelephone(const TypeTelephone& ATelephone) {
  if (!ATelephone.GetIndicatif().empty() && !ATelephone.GetNumero().empty())
    return ATelephone.IndicatifFormate() + u" " + ATelephone.NumeroFormate();
  return ATelephone.NumeroFormate();
}

// "a/b/c.zip" gives "c.zip"; a name without a slash comes back whole.
String NomSansDossier(StringView AChemin) {
  const size_t barre = AChemin.find_last_of(u'/');
  return String(barre == StringView::npos ? AChemin : AChemin.substr(barre + 1));
}

// The attachments the user kept, each written into memory; one that cannot write is left out.
template <class TAjout>
void PourChaquePieceJointe(const TypePiecesJointesCourrierAssistance& APieces, TAjout AAjouter) {
  for (const IPtr<IPieceJointeCourrierAssistance>& piece : APieces) {
    // Null entries are allowed in the list and skipped; the others must be both enabled and
    // selected.
    if (!piece || !piece->EstActivee() || !piece->GetSelectionnee()) continue;
    // A new stream for each attachment keeps their contents apart. It is gone at the end of the
    // turn, so AAjouter must not hold on to it.
    TFluxMemoire flux;
    if (piece->EcrireContenu(flux)) AAjouter(*piece, flux);
  }
}

}  // namespace

TCourrierAssistanceSimple::TCourrierAssistanceSimple(
    IPtr<IInformationApplication> AInformationApplication, IPtr<ISessionsClientsHttp> ASessionsHttp,
    IPtr<IAttente> AAttente)
    : FSessionsHttp(std::move(ASessionsHttp)),
      FAttente(std::move(AAttente)),
      FInformationApplication(std::move(AInformationApplication)) {
  // From here on the members are read, not the parameters, which have been moved from. The
  // application information must not be null: Initialiser dereferences it.
  const TypeInfosMorvane infos = ConstruireInfosMorvane(FInformationApplication.get());
  FGestionContactAssistance =
      std::make_unique<TGestionContactAssistance>(FSessionsHttp, FAttente, infos.UrlAssistance);
  Initialiser();
}

TCourrierAssistanceSimple::~TCourrierAssistanceSimple() = default;

void TCourrierAssistanceSimple::Initialiser() {
  FMethodeEnvoi = TypeMethodeEnvoi::me_Http;
  OublierVersionBase();
  FVersionLogiciel = FInformationApplication->GetVersionApplication();
  const TypeInfosMorvane infos = ConstruireInfosMorvane(FInformationApplication.get());
  // The product's number is the index into the address table. With three addresses, product 2 gets
  // the last one and product 3 gets none, which leaves the contact empty. The debug option comes
  // afterwards so that it replaces whichever address was found.
  const auto produit = static_cast<size_t>(FInformationApplication->GetProduit());
  if (produit < infos.AdresseMailSAV.size()) FEMailContact = infos.AdresseMailSAV[produit];
  if (OptionsCommunProduits().debug)
    FEMailContact = OptionsCommunProduits().CourrierAssistance.emaildestinataire;
  FFonctionsDemandes = ConstruireFonctionsDemandesTRQ(FInformationApplication.get());
}

void TCourrierAssistanceSimple::OublierVersionBase() {
  // Clearing the flag is enough to drop the database row from the body; the version is reset with
  // it so that no old value stays behind.
  FAvecVersionBase = false;
  FVersionBase = TypeVersion();
}

String TCourrierAssistanceSimple::LibelleVersionLogiciel() const {
  return Rogne(FInformationApplication->NomEtVersion(4, kOptionNomSansNom));
}

// Sends nothing. A descendant whose GetMethodeEnvoi answers me_Smtp has to override this too,
// because EnvoyerMailAssistance takes the null result as a request that left.
IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerParSmtp(TEnvoiCourriersHtml&) { return nullptr; }

// For product code P, customer 1234 and the object "Import", the rapid mode gives "P - Client :
// 1234 - SAV - Import - Envoi RUZ direct". With an account designation "Demo", "Demo" takes the
// place of "Client : 1234". The text is not escaped; the HTML title does that itself.
String TCourrierAssistanceSimple::ConstruireSujet(bool AModeRapide) const {
  String sujet = CodeProduit(FInformationApplication->GetProduit()) + u" - ";
  if (!FInformationClient.TypeDeVersion.empty())
    sujet += FInformationClient.TypeDeVersion;
  else
    sujet += ChargerChaine(CourrierAssistanceSimple_RS_Client) + u" : " +
             FInformationClient.NumeroClient;
  sujet += u" - " + ChargerChaine(CourrierAssistanceSimple_RS_Sav);
  // Trimming serves the test only: an object made of blanks is left out, any other is added as
  // typed.
  if (!Rogner(FObjetDemande).empty()) sujet += u" - " + FObjetDemande;
  if (AModeRapide) sujet += u" - " + ChargerChaine(CourrierAssistanceSimple_RS_EnvoiRuzDirect);
  return sujet;
}

// The head holds the meta entries and the body repeats much of the same data as tables for a
// reader. A field added to one usually needs its counterpart in the other, and in the SMTP
// headers.
String TCourrierAssistanceSimple::ConstruireCorpsHtml(bool AModeRapide,
                                                      StringView AIdentifiantTechnicien) {
  IInformationApplication& information = *FInformationApplication;
  TCorpsHtml corps;
  corps.Ligne(u"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">");
  corps.Ligne(u"<html>");
  corps.Ligne(u"  <head>");
  corps.Ligne(u"    <meta http-equiv=\"Content-Type\"");
  corps.Ligne(u"          content=\"text/html; charset=us-ascii\">");
  // The customer number goes here even when the account designation replaces it in the visible
  // row.
  corps.Meta(u"ref_client", FInformationClient.NumeroClient);
  corps.Meta(u"cbcdirect", VraiFaux(AModeRapide));
  if (!AIdentifiantTechnicien.empty()) corps.Meta(u"identifiant_saviste", AIdentifiantTechnicien);
  if (!Rogner(FRneEtablissement).empty()) corps.Meta(u"rne", FRneEtablissement);
  if (!Rogner(FNomEtablissement).empty()) corps.Meta(u"etablissement", FNomEtablissement);
  corps.Meta(u"heberge", VraiFaux(FInformationClient.VersionHebergee));
  corps.Meta(u"logiciel_version", LibelleVersionLogiciel());
  corps.Meta(u"plateforme", NomPlateforme(information.GetPlateforme()));
  corps.Meta(u"gamme", information.GetNomApplication());
  corps.Meta(u"pays_distribution", CodePaysDistribution(information.GetPaysDistribution()));
  corps.Meta(u"langue_logiciel", ChargerChaine(CourrierAssistanceSimple_RS_LangueLogiciel));
  // A code of 0 or less means no function, here and for the visible row further down. Code 12 with
  // the name "Notes" gives "12|Notes".
  if (FCodeFonction > 0)
    corps.Meta(u"fonction", Format(u"%d|%s", {FCodeFonction, FFonctionDemande}));
  if (!Rogner(FNumTicket).empty()) corps.Meta(u"ref_ticket", FNumTicket);
  corps.Ligne(u"    <title>" + Echappe(ConstruireSujet(AModeRapide)) + u"</title>");
  corps.Ligne(u"  </head>");
  corps.Ligne(u"  <body>");

  if (!FNumTicket.empty()) {
    corps.Ligne(u"<table>");
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_NumeroTicket), FNumTicket);
    corps.Ligne(u"</table>");
    corps.Ligne(u"<br>");
  }

  corps.Ligne(u"<table>");
  // The hosted mark is added to whichever of the two is shown, as in "1234 (Hébergé)".
  String compte = FInformationClient.TypeDeVersion.empty() ? FInformationClient.NumeroClient
                                                           : FInformationClient.TypeDeVersion;
  if (FInformationClient.VersionHebergee)
    compte += u" (" + ChargerChaine(CourrierAssistanceSimple_RS_Heberge) + u")";
  corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_NumeroCompte), compte);
  if (!Rogner(FRneEtablissement).empty())
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_NumeroUai), FRneEtablissement);
  if (!Rogner(FNomEtablissement).empty())
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_Etablissement), FNomEtablissement);
  corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_Expediteur), FNomExpediteur);
  // The label is put together from three parts and reads "Ligne directe :" or "Ligne standard :".
  corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_Ligne) + u" " +
                   ChargerChaine(FTelephoneDirect ? CourrierAssistanceSimple_RS_Directe
                                                  : CourrierAssistanceSimple_RS_Standard) +
                   u" :",
               TexteTelephone(FTelephone));
  corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_Portable), TexteTelephone(FPortable));
  if (!AIdentifiantTechnicien.empty())
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_IdTechnicien), AIdentifiantTechnicien);
  corps.Ligne(u"</table>");
  corps.Ligne(u"<br><br>");

  String version = Rogne(information.NomEtVersion(0, kOptionNomLibelleGenre));
  // The base class names no server, so this part appears only for a descendant that overrides
  // GetServeurConnecte.
  if (const String serveur = GetServeurConnecte(); !serveur.empty())
    version += u" ( " + ChargerChaine(CourrierAssistanceSimple_RS_ConnecteAUnServeur) + u" " +
               serveur + u" )";
  corps.Ligne(u"<p><b>" + Echappe(version) + u"</b></p>");

  corps.Ligne(u"<table>");
  // The database version is reported only when a zip file goes with the request as well.
  if (FAvecVersionBase && !FNomFichierZip.empty())
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_VersionBase),
                 Rogne(information.NomEtVersionDe(FVersionBase, 4, kOptionNomSansNom)));
  corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_VersionLogiciel),
               information.NomEtVersion(4, kOptionNomAvecPlateforme));
  if (FCodeFonction > 0)
    corps.Rangee(ChargerChaine(CourrierAssistanceSimple_RS_Fonction), FFonctionDemande);
  corps.Ligne(u"</table>");
  corps.Ligne(u"<br><br>");

  // In rapid mode the description is not sent, whatever FDescription holds.
  if (AModeRapide) {
    corps.Ligne(u"<p><b>" + ChargerChaine(CourrierAssistanceSimple_RS_EnvoiRuzDirect) +
                u"</b></p>");
  } else {
    corps.Ligne(u"<p>" + ChargerChaine(CourrierAssistanceSimple_RS_DescriptionProbleme) + u"</p>");
    // The order matters. Escaping comes first, since later it would also escape the "&" of the
    // entities and the "<" of the "<br>" tags. Quotes may stay because the text sits in an
    // element, not in an attribute. Each line break keeps its CR LF after the "<br>", so the
    // source lines remain separate.
    const String description = Remplacer(
        RemplacerCaracteresNonEncodables(EchapperTexteXml(FDescription, false),
                                         TEncodageTexte::ASCII(), CreerEntitesHtmlParDefaut()),
        kFinLigne, String(u"<br>") + kFinLigne);
    // A paragraph typed without a break can exceed the line limit. The cut is made once the
    // entities and tags are in place, because they lengthen the text: one accented letter becomes
    // several characters.
    corps.Ligne(CouperLignesLongues(u"<p><b>" + description + u"</b></p>", kLongueurLigneMax));
  }
  // The body and html elements opened above are still open at this point; the ending comes from
  // TCourrierHtml.
  corps.Texte() += TCourrierHtml::FinHTML();
  // The labels are resource texts, and the document says it is US-ASCII.
  return RemplacerCaracteresNonEncodables(corps.Texte(), TEncodageTexte::ASCII(),
                                          CreerEntitesHtmlParDefaut());
}

// True when the route gives a result that is not an error, or no result over SMTP. The progress
// display is optional and is hidden on every way out, before any message is shown.
bool TCourrierAssistanceSimple::EnvoyerMailAssistance(bool AModeRapide,
                                                      StringView AIdentifiantTechnicien) {
  // Asked once, so that the null result below is read according to the route really taken. The
  // base GetMethodeEnvoi answers HTTP whatever SetMethodeEnvoi stored.
  const bool parSmtp = GetMethodeEnvoi() == TypeMethodeEnvoi::me_Smtp;
  IPtr<IResultat> resultat;
  if (FProgression) FProgression->Afficher();
  try {
    resultat = parSmtp ? EnvoyerCourrierSmtp(AModeRapide, AIdentifiantTechnicien)
                       : EnvoyerParHttp(AModeRapide, AIdentifiantTechnicien);
  } catch (...) {
    // Mostly for the HTTP route, whose exceptions go on to the caller; the SMTP route turns its
    // own into error results.
    if (FProgression) FProgression->Masquer();
    throw;
  }
  if (FProgression) FProgression->Masquer();
  // No result means sent over SMTP but not sent over HTTP; in neither case is the user shown a
  // message.
  if (!resultat) return parSmtp;
  const String texte = TexteErreurAvecDetail(*resultat, 0);
  if (resultat->EstErreur()) {
    ErreurSimple(texte);
    return false;
  }
  InformationSimple(texte, u"");
  return true;
}

IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerParHttp(bool AModeRapide,
                                                          StringView AIdentifiantTechnicien) {
  TMailAssistance mail;
  mail.ClientId = FInformationClient.NumeroClient;
  mail.Produit = FInformationApplication->GetNomApplication();
  mail.Destinataire = FEMailContact;
  mail.Expediteur = FAdresseExpediteur;
  mail.Sujet = ConstruireSujet(AModeRapide);
  mail.Description = ConstruireCorpsHtml(AModeRapide, AIdentifiantTechnicien);
  // The zip file is handed over by its path here, while the SMTP route reads its bytes itself.
  if (!FNomFichierZip.empty()) mail.AjouterFichier(FNomFichierZip);
  PourChaquePieceJointe(FPiecesJointes,
                        [&](IPieceJointeCourrierAssistance& APiece, TFluxMemoire& AFlux) {
                          mail.AjouterFlux(APiece.GetNomFichier(), AFlux);
                        });
  // Handed over at each sending, because FProgression may be set after the constructor has created
  // the contact object.
  FGestionContactAssistance->SetProgression(FProgression);
  return FGestionContactAssistance->EnvoyerAttente(mail);
}

IPtr<IResultat> TCourrierAssistanceSimple::EnvoyerCourrierSmtp(bool AModeRapide,
                                                               StringView AIdentifiantTechnicien) {
  // Whatever fails here, composing included, is told to the user as an error.
  try {
    IInformationApplication& information = *FInformationApplication;
    TEnvoiCourriersHtml lot(CodeProduit(information.GetProduit()), information.NomEtVersion(4, 0),
                            false);
    // The message belongs to the batch, which is local: EnvoyerParSmtp must have finished with
    // both when it returns.
    TCourrierHtml& courrier = lot.NouveauCourrierHtml();
    const String pays = CodePaysDistribution(information.GetPaysDistribution());
    courrier.AjouterEntetePersonnalise(Format(u"X-NClient: %s", {FInformationClient.NumeroClient}));
    courrier.AjouterEntetePersonnalise(Format(u"X-Gamme: %s", {information.GetNomApplication()}));
    // Unlike the meta entry, this header is written even without a function, as "X-Fonction: 0|".
    courrier.AjouterEntetePersonnalise(
        Format(u"X-Fonction: %d|%s", {FCodeFonction, FFonctionDemande}));
    courrier.AjouterEntetePersonnalise(Format(u"X-PaysDistribution: %s", {pays}));
    courrier.AjouterEntetePersonnalise(Format(
        u"X-LangueLogiciel: %s", {ChargerChaine(CourrierAssistanceSimple_RS_LangueLogiciel)}));
    // The blank before the colon is what the support's sorting reads.
    courrier.AjouterEntetePersonnalise(Format(u"X-NTicket : %s", {FNumTicket}));
    courrier.AjouterDestinatairesDeGenre(
        TCourrierHtml::ConstruireNomsEtAdressesEMail(u"", u"", FEMailContact),
        TypeGenreDestinataireEMail::gdeDirect);
    courrier.SetObjet(ConstruireSujet(AModeRapide));
    courrier.SetContenuHtml(ConstruireCorpsHtml(AModeRapide, AIdentifiantTechnicien));
    if (!FNomFichierZip.empty()) {
      std::vector<uint8_t> octets;
      // A zip file that cannot be read, or that exceeds 64 MiB (67,108,864 bytes), is left out
      // without a message, and the request still goes.
      if (LireFichierEntier(FNomFichierZip, octets, kTailleFichierJointMax) == 0)
        courrier.AjouterPieceJointe(octets, NomSansDossier(FNomFichierZip));
    }
    PourChaquePieceJointe(
        FPiecesJointes, [&](IPieceJointeCourrierAssistance& APiece, TFluxMemoire& AFlux) {
          courrier.AjouterPieceJointe(AFlux.Octets(), NomSansDossier(APiece.GetNomFichier()));
        });
    return EnvoyerParSmtp(lot);
  } catch (const Exception& e) {
    // Returned and not rethrown, so that EnvoyerMailAssistance shows the text as an error and
    // answers false.
    return CreerReference<IErreur, TErreur>(e.Message());
  } catch (const std::exception& e) {
    return CreerReference<IErreur, TErreur>(DepuisUtf8(e.what()));
  }
}
