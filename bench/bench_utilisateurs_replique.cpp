// The relay's reload of its replica after a login, through the manager, at 10^3 and 10^4 users,
// the main server's endpoint in process serving the stand-in's image: beside the bare read of the
// same image bytes into a pair of the same instantiator (the bound), so that the ratio is the
// cost of the call, the two announcements, the held-back commands, the state block and the second
// search of initial rows. Counters: x_lecture, the reload over the bare read; x_objectif,
// x_lecture over its aim of 1.2 (at most 1 when met); octets_par_utilisateur, the image's size per
// user; utilisateurs_max_message, the users at which one image no longer fits a 64 MiB message.
// The socket's share is measured by bench_appels (bytes over a local socket).

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "CommunProduits/Communication/Interlocuteurs/ConnexionInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/GestionnaireInterlocuteurs.h"
#include "CommunProduits/Communication/Interlocuteurs/Interlocuteur.h"
#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "CommunProduits/Serialisation/ModuleSerialisation.h"
#include "relay/base/ModuleNetBase.h"
#include "relay/utilisateurs/GestionBaseUtilisateurs.h"
#include "relay/utilisateurs/ImageBaseUTI.h"
#include "relay/utilisateurs/InstanciateursBaseUTI.h"
#include "tests/relay/base/NetBaseEssai.h"
#include "tools/serveur-principal/ServicesServeurPrincipal.h"

namespace {

using THorlogeReplique = std::chrono::steady_clock;

IPtr<IInterlocuteur> InterlocuteurReplique(int32_t ARoles) {
  return CreerReference<IInterlocuteur, TInterlocuteur>(TypeOptionsInterlocuteur{.Roles = ARoles});
}

void BM_RechargerRepliqueContreLecture(benchmark::State& AEtat) {
  static const bool initialise = [] {
    ModuleSerialisation.Initialiser();
    ModuleNetBase.Initialiser();
    EnregistrerInterfacesServeurPrincipal();
    return true;
  }();
  (void)initialise;
  const int64_t nombre = AEtat.range(0);
  const auto interlocuteurs = CreerReference<IGestionnaireInterlocuteurs, TGestionnaireInterlocuteurs>();
  TSingletonDictionnaireExtensions::AjouterExtension(IGestionnaireInterlocuteurs::IID,
                                                     interlocuteurs);
  const IPtr<IInterlocuteur> lien = InterlocuteurReplique(4);
  const IPtr<IInterlocuteur> principal = InterlocuteurReplique(8);
  const IPtr<IInterlocuteur> cible = InterlocuteurReplique(0x2000);
  interlocuteurs->Publier(lien);
  ConnecterInterlocuteurs(principal, lien);
  ConnecterInterlocuteurs(cible, lien);
  {
    TBaseServeurPrincipal serveur(static_cast<uint32_t>(nombre));
    TJournalServeurPrincipal journal;
    TServicesServeurPrincipal services(principal->GetListeProxies(), serveur, journal);
    const TBytes image = serveur.Image();
    const auto instanciateur = CreerReference<IInstanciateurBase, TInstanciateurBaseUTIVevezo>(
        TInstanciateurBaseAvecSession::CreerExtensions(InformationApplicationEssai(), nullptr,
                                                       nullptr, nullptr, nullptr,
                                                       CreerReference<TEchangeurSecretEssai>()),
        TypeProduitMorvane::PKW_QOV, uint8_t{2});
    const auto gestion =
        CreerReference<TGestionBaseUtilisateurs>(InformationApplicationEssai(), instanciateur, nullptr);
    THorlogeReplique::duration rechargement{}, lecture{};
    for (auto _ : AEtat) {
      auto debut = THorlogeReplique::now();
      gestion->RechargerReplique(principal);
      rechargement += THorlogeReplique::now() - debut;
      if (gestion->GetBaseXiUTI()->Utilisateur->NombreArticles() < nombre) {
        AEtat.SkipWithError("reload");
        break;
      }
      TPossede<TBaseXi> xi;
      TPossede<TNetBase> net;
      gestion->CreerInstanceSupplementaire(xi, net);
      TFluxMemoire flux;
      flux.Ecrire(image.data(), image.size());
      debut = THorlogeReplique::now();
      LireImageBaseUTI(static_cast<TNetBaseUTI&>(*net), flux);
      lecture += THorlogeReplique::now() - debut;
      LibererAbonnesServeurPrincipal(*xi);
    }
    gestion->LibererBase();
    const double ratio = double(rechargement.count()) / double(lecture.count());
    AEtat.counters["x_lecture"] = ratio;
    AEtat.counters["x_objectif"] = ratio / 1.2;
    const double parUtilisateur = double(image.size()) / double(nombre);
    AEtat.counters["octets_par_utilisateur"] = parUtilisateur;
    AEtat.counters["utilisateurs_max_message"] = double(64 << 20) / parUtilisateur;
  }
  interlocuteurs->Vider();
  TSingletonDictionnaireExtensions::SupprimerExtension(IGestionnaireInterlocuteurs::IID);
  principal->Fermer();
  cible->Fermer();
}
BENCHMARK(BM_RechargerRepliqueContreLecture)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
