/*
 * Sends an assistance request over HTTP: the attachments go first, in chunks by PUT, then the mail
 * itself as JSON by POST. A refused attachment is noted in the result and the mail still goes,
 * while an exception ends the sending and becomes an error result. The key, the cookie and the
 * HTTP client are members shared by the successive exchanges, and the result object must exist
 * before the first upload.
 */
#include "CommunProduits/Internet/GestionContactAssistance.h"

#include <algorithm>
#include <optional>
#include <string>

#include "CommunProduits/Base/ChainesRessources.h"
#include "CommunProduits/Base/Exception.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Internet/ServicesEditeur.h"
#include "CommunProduits/Internet/UrlSecrets.h"
#include "CommunProduits/Objets/Options/OptionsCommunProduits.h"
#include "CommunProduits/Serialisation/Json/JSONUtilitaire.h"

KZ_CHAINE_RESSOURCE(GestionContactAssistance, EnvoiEnCours, u"Envoi de votre demande en cours");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, Succes, u"Votre demande a été envoyée avec succès.");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, Echec, u"Votre demande n'a pas pu être envoyée.");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, UnePieceNonEnvoyee,
                    u"La pièce jointe suivante n'a pas été envoyée :");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, PiecesNonEnvoyees,
                    u"Les pièces jointes suivantes n'ont pas été envoyées :");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, BaseInjoignable,
                    u"Impossible de se connecter à la base de données assistance");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, AdresseEnEchec,
                    u"Impossible d'envoyer le courrier à l'adresse %0:s");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, ReponseInattendue,
                    u"La réponse du service n'est pas au format attendu.");
KZ_CHAINE_RESSOURCE(GestionContactAssistance, ErreurHttp,
                    u"Le service a répondu par l'erreur HTTP %0:s.");

namespace {

// 256 KiB: when reads are full, a file of 600000 bytes goes out as chunks of 262144, 262144 and
// 75712 bytes.
constexpr size_t kTailleMorceau = 262144;
constexpr int32_t kDelaiConnexionMs = 60000;
constexpr int32_t kDelaiEnvoiMs = 30000;
constexpr int32_t kDelaiReceptionMs = 30000;

// Gives nothing for a body that does not parse and leaves the verdict to the caller: the mail
// check raises an error, the upload check counts a refusal.
std::optional<TJson> ObjetJson(const TBytes& AOctets) {
  try {
    return TJSONUtilitaire::Parse(
        DepuisUtf8({reinterpret_cast<const char*>(AOctets.data()), AOctets.size()}));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// An integer member; nothing when missing or of another kind.
std::optional<int64_t> Entier(const TJson& AObjet, const char* ANom) {
  const auto membre = AObjet.find(ANom);
  if (membre == AObjet.end() || !membre->is_number_integer()) return std::nullopt;
  return membre->get<int64_t>();
}

// A member that is missing or not a string reads as empty text, so callers cannot tell it from one
// that is really empty.
String Texte(const TJson& AObjet, const char* ANom) {
  const auto membre = AObjet.find(ANom);
  if (membre == AObjet.end() || !membre->is_string()) return {};
  return DepuisUtf8(membre->get_ref<const std::string&>());
}

// Progress values are 32-bit: a size of 3000000000 is capped at 2147483647 instead of turning
// negative.
int32_t Borne(uint64_t AValeur) {
  return static_cast<int32_t>(std::min<uint64_t>(AValeur, INT32_MAX));
}

}  // namespace

// Returns normally only if the mail was accepted; otherwise it throws, with the service's own text
// for status 1 and the address concerned for 3 to 5.
void VerifierReponseMail(StringView AStatut, const TBytes& AReponse) {
  // A failing answer counts as one whatever its body says.
  if (AStatut.size() != 3 || AStatut[0] != u'2')
    throw Exception(Format(ChargerChaine(GestionContactAssistance_RS_ErreurHttp), {AStatut}));
  const std::optional<TJson> objet = ObjetJson(AReponse);
  if (!objet) throw Exception(ChargerChaine(GestionContactAssistance_RS_ReponseInattendue));
  // A missing or non-integer member reads as 0, which, like any value outside 1 to 5, is taken as
  // success.
  switch (Entier(*objet, "Statut").value_or(0)) {
    case 1:
      throw Exception(Texte(*objet, "Exception"));
    case 2:
      throw Exception(ChargerChaine(GestionContactAssistance_RS_BaseInjoignable));
    case 3:
    case 4:
    case 5:
      throw Exception(Format(ChargerChaine(GestionContactAssistance_RS_AdresseEnEchec),
                             {Texte(*objet, "Adresse")}));
    default:
      break;
  }
}

// Accepts a file only if both members are 0. With 0 and 1 the refusal carries the infection name
// as its reason; any other pair, or a body that is not JSON, is a refusal with an empty reason.
TypeReponseUpload LireReponseUpload(const TBytes& AReponse) {
  const std::optional<TJson> objet = ObjetJson(AReponse);
  // A member missing or of another kind counts as neither 0 nor 1.
  const int64_t statut = objet ? Entier(*objet, "Statut").value_or(-1) : -1;
  const int64_t etat = objet ? Entier(*objet, "UploadStatus").value_or(-1) : -1;
  TypeReponseUpload reponse;
  if (statut == 0 && etat == 0) {
    reponse.NomFichier = Texte(*objet, "NomFichier");
    reponse.Identifiant = Texte(*objet, "IdentifiantFichier");
  } else {
    reponse.Refusee = true;
    if (statut == 0 && etat == 1) reponse.Raison = Texte(*objet, "NomInfection");
  }
  return reponse;
}

void TResultatContactAssistance::SetMessageSucces(StringView AMessage) {
  FEstErreur = false;
  FMessage = String(AMessage);
}

void TResultatContactAssistance::SetMessageErreur(StringView AMessage) {
  FEstErreur = true;
  FMessage = String(AMessage);
}

void TResultatContactAssistance::AjouterPieceJointeNonEnvoyee(StringView ANom, StringView ARaison) {
  // The leading tab indents the line under the heading that GetMessage adds.
  FPiecesJointesNonEnvoyees.push_back(u"\t" + String(ANom) + u" : " + String(ARaison));
}

String TResultatContactAssistance::GetMessage() {
  // After an error the refused attachments are left out, since the request as a whole did not go.
  if (FEstErreur || FPiecesJointesNonEnvoyees.empty()) return FMessage;
  String message = FMessage + u"\r\n";
  if (FPiecesJointesNonEnvoyees.size() == 1)
    return message + ChargerChaine(GestionContactAssistance_RS_UnePieceNonEnvoyee) + u"\r\n" +
           FPiecesJointesNonEnvoyees[0];
  message += ChargerChaine(GestionContactAssistance_RS_PiecesNonEnvoyees);
  for (const String& ligne : FPiecesJointesNonEnvoyees) message += u"\r\n" + ligne;
  return message;
}

TGestionContactAssistance::TGestionContactAssistance(IPtr<ISessionsClientsHttp> ASessionsHttp,
                                                     IPtr<IAttente> AAttente, StringView AUrl)
    : FUrl(AUrl.empty() ? String(kUrlServiceAssistance) : String(AUrl)),
      FSessionsHttp(std::move(ASessionsHttp)),
      FAttente(std::move(AAttente)) {
  const auto& options = OptionsCommunProduits().CourrierAssistance;
  // An active test address wins even over one passed by the caller.
  if (options.urltestactive) FUrl = options.urltest;
}

IPtr<IResultat> TGestionContactAssistance::EnvoyerAttente(TMailAssistance& AMail) {
  if (FProgression && AMail.GetTailleTotale() > 0) {
    TKzPatienceOptions options = FProgression->GetOptions();
    // The total size is known, so the bar can show real progress instead of an endless one.
    options.Exclure(TKzPatienceOption::KzPOInfinie);
    FProgression->SetOptions(options);
    FProgression->SetValeurMin(0);
    FProgression->SetValeurMax(Borne(static_cast<uint64_t>(AMail.GetTailleTotale())));
    FProgression->SetChangeTitre(ChargerChaine(GestionContactAssistance_RS_EnvoiEnCours));
  }
  // Created before the sending because EnvoyerPieceJointe writes refusals into it; a new object
  // for each send also drops those of the previous one.
  FResultat = CreerReference<TResultatContactAssistance>();
  try {
    Envoyer(AMail);
    FResultat->SetMessageSucces(ChargerChaine(GestionContactAssistance_RS_Succes));
  } catch (const Exception& e) {
    // The error text goes in as an argument, so a percent sign inside it is not read as a format.
    FResultat->SetMessageErreur(Format(
        u"%0:s%1:s%2:s", {ChargerChaine(GestionContactAssistance_RS_Echec), u"\r\n", e.Message()}));
  } catch (const std::exception& e) {
    FResultat->SetMessageErreur(ChargerChaine(GestionContactAssistance_RS_Echec) + u"\r\n" +
                                DepuisUtf8(e.what()));
  }
  return ReferenceVers<IResultat>(FResultat.get());
}

void TGestionContactAssistance::Envoyer(TMailAssistance& AMail) {
  FCleApi = LireConfigServicesEditeur().CleApiAssistance;
  // Stops before any attachment is uploaded.
  if (FCleApi.empty()) throw Exception(MessageServiceNonConfigure());
  // The uploads come before the JSON is built because they set the name and identifier that the
  // service gave each attachment.
  for (const auto& piece : AMail.GetListePJ()) {
    EnvoyerPieceJointe(*piece);
    // Frees each stream as soon as its upload ends, so the files are not all held until the mail
    // has gone.
    piece->LibererFlux();
  }
  const std::string json = AMail.GetJSONValue().dump();
  const TReponse reponse = Echanger(u"POST", u"Mail", TBytes(json.begin(), json.end()),
                                    u"Content-Type: application/json; charset=utf-8\r\nApi-Key: " +
                                        FCleApi + u"\r\n" + EnteteCookie());
  VerifierReponseMail(reponse.Statut, reponse.Corps);
}

void TGestionContactAssistance::EnvoyerPieceJointe(TPieceJointeAssistance& APieceJointe) {
  TFlux& flux = APieceJointe.GetFluxFichier();
  const uint64_t taille = flux.Taille();
  TBytes morceau(kTailleMorceau);
  // Moves on by what was really read, as told by the stream, not by a fixed step.
  for (uint64_t position = 0; position < taille; position = flux.Position()) {
    if (FProgression) {
      FProgression->SetTexteInfo(APieceJointe.GetNomFichier());
      FProgression->SetValeur(Borne(position));
      FProgression->SetValeurMax(Borne(taille));
    }
    // Back to full size before each read, then cut to the bytes obtained; without this, one short
    // read would shrink all the later ones.
    morceau.resize(kTailleMorceau);
    morceau.resize(flux.Lire(morceau.data(), morceau.size()));
    // A file that shrank while it was read.
    if (morceau.empty()) break;
    String entetes = u"Content-Type: application/octet-stream\r\nApi-Key: " + FCleApi +
                     u"\r\nX-Upload-Content-Name: " + APieceJointe.GetNomFichier() + u"\r\n";
    // A file that fits in one chunk goes without a range. Otherwise the end is inclusive, hence
    // the -1: the second chunk of a 600000-byte file is "bytes 262144-524287/600000".
    if (morceau.size() != taille)
      entetes += Format(
          u"Content-Range: bytes %0:d-%1:d/%2:d\r\n",
          {static_cast<int64_t>(position), static_cast<int64_t>(position + morceau.size() - 1),
           static_cast<int64_t>(taille)});
    entetes += EnteteCookie();
    const TReponse reponse = Echanger(u"PUT", u"Upload", morceau, entetes);
    // 206 means that the service expects more. Its cookie goes back with the next chunk, and stays
    // in use for the later attachments and the mail until another 206 replaces it.
    if (reponse.Statut == u"206") {
      FCookie = reponse.SetCookie;
      continue;
    }
    const TypeReponseUpload lue = LireReponseUpload(reponse.Corps);
    if (lue.Refusee) {
      // Recorded rather than thrown, so the remaining attachments and the mail are still sent.
      FResultat->AjouterPieceJointeNonEnvoyee(APieceJointe.GetNomFichier(), lue.Raison);
    } else if (!lue.NomFichier.empty() && !lue.Identifiant.empty()) {
      // Reached only when the service gave both values; with either one empty the attachment keeps
      // its present name and identifier.
      APieceJointe.SetNomFichier(lue.NomFichier);
      APieceJointe.SetIdentifiant(lue.Identifiant);
    }
  }
}

TGestionContactAssistance::TReponse TGestionContactAssistance::Echanger(StringView AMethode,
                                                                        StringView AOperation,
                                                                        const TBytes& ACorps,
                                                                        const String& AEntetes) {
  // The operation is appended as it is, so the base address must end with its own slash.
  const String adresse = FUrl + String(AOperation);
  // The key and the user's files go in clear to no other machine.
  VerifierUrlSecrets(adresse);
  const TypeUrlDecomposee url(adresse);
  // Made at the first exchange and reused by the next ones. Server and port are fixed at that
  // point, which holds because every operation shares the same base address.
  if (!FClientHttp)
    FClientHttp =
        std::make_unique<TClientHttp>(FSessionsHttp->GetSession(), url.NomServeur, url.PortTcp);
  TRequeteHttp requete(*FClientHttp, FAttente, AMethode, url.ParamUrl + url.ExtraInfo, url.Https,
                       false, u"HTTP/1.1");
  // The limits apply to one request, so each chunk gets its own minute to connect and half a
  // minute each to send and receive.
  requete.AffecterTimeOuts(0, kDelaiConnexionMs, kDelaiEnvoiMs, kDelaiReceptionMs);
  requete.Executer(ACorps, AEntetes, false, 0, nullptr);
  return {requete.ExtraireReponse(), requete.StatutReponse(), requete.SetCookie()};
}

String TGestionContactAssistance::EnteteCookie() const {
  // Without a cookie no header line is produced at all. Otherwise the line brings its own CR LF,
  // so it can close any header block.
  return FCookie.empty() ? String() : u"Cookie: " + FCookie + u"\r\n";
}
