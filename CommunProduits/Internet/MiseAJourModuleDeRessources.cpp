/*
 * Refreshes one language module from a web address. It first compares the local file's MD5 with a
 * small digest published beside the module, and downloads the module itself only when the two
 * differ or no digest was obtained. Both requests use the same client and go through Telecharger,
 * which bounds the body accepted. The fetched bytes must parse as a module before they replace the
 * file. The table entry at the end is what connects the refresh to the rest of the program.
 */
#include "CommunProduits/Internet/MiseAJourModuleDeRessources.h"

#include "CommunProduits/Application/Traduction/ChangementDeLangue.h"
#include "CommunProduits/Application/Traduction/ModuleLangue.h"
#include "CommunProduits/Execution/AttenteBloquante.h"
#include "CommunProduits/Http/ClientHttp.h"
#include "CommunProduits/Http/UrlDecomposee.h"
#include "CommunProduits/Objets/Fichiers/Encodages.h"
#include "CommunProduits/Objets/Fichiers/ErreursFlux.h"
#include "CommunProduits/Objets/Nombres/Hexa.h"
#include "CommunProduits/Objets/Texte/Casse.h"
#include "CommunProduits/Plateforme/Fichiers.h"
#include "CommunProduits/Plateforme/RemplacementFichier.h"
#include "CommunProduits/Plateforme/TailleMaxMessage.h"
#include "CommunProduits/Securite/Crypto/Effacement.h"
#include "CommunProduits/Securite/Crypto/HachageFlux.h"
#include "CommunProduits/Serialisation/Textes/FluxFichier.h"

namespace {

constexpr char16_t kUserAgent[] = u"MiseAJourModuleDeRessources";
// A module fetched afresh may be read by everyone, as the installed one.
constexpr uint32_t kModeModule = 0644;
// A digest file holds 32 hexadecimal digits and perhaps a line end.
constexpr uint64_t kTailleMaxMd5 = 4096;

struct TReponseModule {
  String Statut;
  TBytes Corps;
};

TReponseModule Telecharger(TClientHttp& AClient, const IPtr<IAttente>& AAttente,
                           const TypeUrlDecomposee& AUrl, StringView AChemin,
                           uint64_t ATailleMax) {
  TRequeteHttp requete(AClient, AAttente, u"GET", AChemin, AUrl.Https, false, u"HTTP/1.1");
  requete.LimiterTailleReponse(ATailleMax);
  String autorisation = AUrl.AuthentificationBasique();
  // Declared after the text it guards, so it is destroyed first, while that text still exists,
  // also when Executer raises.
  const TEffacementEnFin effacement(autorisation);
  requete.Executer({}, autorisation, false, 0, nullptr);
  return {requete.StatutReponse(), requete.ExtraireReponse()};
}

String Md5Fichier(StringView AChemin) {
  // Writers are refused during the reading, so the digest describes a single state of the file.
  // The stream closes on return, before any replacement.
  TFluxFichier flux(AChemin, TypeOuvertureFichier::Lecture, TypePartageFichier::RefuserEcriture);
  return OctetsEnHexa(Md5Flux(flux), false);
}

}  // namespace

bool MettreAJourModuleDeRessources(const String& ANomFichier, const String& ACheminMiseAJour) {
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so the whole name is used;
  // "langues/fr.bin" gives "fr.bin".
  TypeUrlDecomposee url(ACheminMiseAJour + ANomFichier.substr(ANomFichier.rfind(u'/') + 1));
  const TEffacementEnFin effacement(url.Identifiant, url.MotDePasse);
  const IPtr<IAttente> attente = CreerReference<IAttente, TAttenteBloquante>();
  TypeInfoCreationSessionClientsHttp creation;
  creation.UserAgent = kUserAgent;
  creation.UtiliserVersionsTLSDuSysteme = true;
  TSessionClientsHttp session(creation);
  TClientHttp client(session, url.NomServeur, url.PortTcp);

  // With no local file there is nothing to compare. A digest answered by anything but "200" is no
  // failure either: the module is then simply downloaded.
  if (FichierExiste(ANomFichier)) {
    const TReponseModule md5 =
        Telecharger(client, attente, url, url.ParamUrl + u".md5", kTailleMaxMd5);
    if (md5.Statut == u"200" &&
        MinusculesInvariantes(TEncodageTexte::ANSI().Decoder(md5.Corps)) ==
            Md5Fichier(ANomFichier))
      return true;
  }
  TReponseModule module =
      Telecharger(client, attente, url, url.ParamUrl, kTailleMaxMessageParDefaut);
  // An error page, a cut body or anything else that is no module must not take the old one's
  // place: the next start would refuse it.
  if (module.Statut != u"200" || !TModuleLangue::Analyser(module.Corps)) return false;
  // A nonzero result is the error code of the replacement, raised together with the file name.
  if (const uint32_t erreur = RemplacerFichier(ANomFichier, module.Corps, kModeModule))
    RaiserErreurOuverture(ANomFichier, erreur, true);
  return true;
}

const TModule ModuleMiseAJourModuleDeRessources{
    "MiseAJourModuleDeRessources", [] { DefinirMiseAJourModule(&MettreAJourModuleDeRessources); },
    [] { DefinirMiseAJourModule(nullptr); }};
