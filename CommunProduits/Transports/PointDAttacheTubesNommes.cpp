#include "CommunProduits/Transports/PointDAttacheTubesNommes.h"

#include "CommunProduits/Objets/Options/OptionsLibrairies.h"
#include "CommunProduits/Plateforme/ErreursSysteme.h"
#include "CommunProduits/Plateforme/NomsCanauxLocaux.h"
#include "CommunProduits/Transports/DescriptionsCanaux.h"

namespace {

// The cap of the channels opened from now on: the option as it stands at the opening.
uint32_t TailleMaxMessage() { return OptionsLibrairies().Interlocuteur.TailleMaxMessage; }

}  // namespace

TPointDAttacheServeurTubesNommes::TPointDAttacheServeurTubesNommes(
    StringView ANom, uint32_t AModeOuverture, uint32_t AModeDonnees, uint32_t ANbInstancesMax,
    uint32_t ATailleTamponSortie, uint32_t ATailleTamponEntree, uint32_t ATimeoutParDefaut,
    StringView ASddl)
    : FNom(ANom),
      FModeOuverture(AModeOuverture),
      FModeDonnees(AModeDonnees),
      FNbInstancesMax(ANbInstancesMax),
      FTailleTamponSortie(ATailleTamponSortie),
      FTailleTamponEntree(ATailleTamponEntree),
      FTimeoutParDefaut(ATimeoutParDefaut) {
  if (!ASddl.empty()) FDroits = CreerDroitsWindows(ASddl, false);
}

uint32_t TPointDAttacheServeurTubesNommes::Ouvrir(IPortTerminaison&) { return 0; }

uint32_t TPointDAttacheServeurTubesNommes::Fermer() {
  // A listener left open would take clients into its backlog where nobody accepts them.
  FEcoute.Fermer();
  FPortEcoute = nullptr;
  return 0;
}

uint32_t TPointDAttacheServeurTubesNommes::Ecouter(IPortTerminaison& APort) {
  if (FEcoute.EstOuverte() && FPortEcoute == &APort) return 0;
  Fermer();
  String chemin;
  if (const uint32_t code = CheminSocketLocal(FNom, chemin)) return code;
  if (const uint32_t code = FEcoute.Ouvrir(chemin, EstModeMessage(), TailleMaxMessage(), FAcces))
    return code;
  if (const uint32_t code = APort.Attacher(FEcoute.Handle())) {
    FEcoute.Fermer();
    return code;
  }
  FPortEcoute = &APort;
  return 0;
}

uint32_t TPointDAttacheServeurTubesNommes::PreparerCanal(IPortTerminaison& APort,
                                                         TOverlapped* AOverlapped,
                                                         std::span<uint8_t>, THandle& AHandle) {
  // One path has one listener, whether the first instance was asked for or not.
  FModeOuverture &= ~FILE_FLAG_FIRST_PIPE_INSTANCE;
  if (const uint32_t code = Ecouter(APort)) return code;
  if (const uint32_t code = CreerInstanceCanalLocal(FEcoute.Handle(), AHandle)) return code;
  if (const uint32_t code = APort.Attacher(AHandle)) return code;
  return AccepterCanalLocal(FEcoute.Handle(), AHandle, AOverlapped);
}

bool TPointDAttacheServeurTubesNommes::FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle,
                                                               String& ADescription) {
  ADescription.clear();
  TIdentitePair pair;
  if (IdentitePairCanalLocal(AHandle, pair) != 0) return false;
  const bool autorise = FClientService ? ClientOuServiceAutorise(pair, IdentiteLocale())
                                       : ClientAutorise(pair, IdentiteLocale());
  if (!autorise) return false;
  ADescription = DescriptionTubeNomme(u"server", FNom, ACanal, AHandle);
  return true;
}

uint32_t TPointDAttacheServeurTubesNommes::FermerCanal(THandle AHandle) {
  return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
}

TPointDAttacheClientTubeNomme::TPointDAttacheClientTubeNomme(StringView ANom, uint32_t AAccesDesire,
                                                             uint32_t AMode)
    : FNom(ANom), FAccesDesire(AAccesDesire), FMode(AMode) {}

uint32_t TPointDAttacheClientTubeNomme::Ouvrir(IPortTerminaison&) {
  FCanalOuvert = false;
  return 0;
}

uint32_t TPointDAttacheClientTubeNomme::PreparerCanal(IPortTerminaison& APort, TOverlapped*,
                                                      std::span<uint8_t>, THandle& AHandle) {
  // One channel per Ouvrir.
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  String chemin;
  if (const uint32_t code = CheminSocketLocal(FNom, chemin)) return code;
  if (const uint32_t code =
          ConnecterCanalLocal(chemin, EstModeMessage(), TailleMaxMessage(), AHandle))
    return code;
  if (const uint32_t code = APort.Attacher(AHandle)) return code;
  TIdentitePair serveur;
  if (const uint32_t code = IdentitePairCanalLocal(AHandle, serveur)) return code;
  const bool autorise = FServeurAdministrateur
                            ? ServeurOuAdministrateurAutorise(serveur, IdentiteLocale())
                            : ServeurAutorise(serveur, IdentiteLocale());
  return autorise ? 0 : CodesErreur::AccesRefuse;
}

bool TPointDAttacheClientTubeNomme::FinaliserOuvertureCanal(uint64_t ACanal, THandle AHandle,
                                                            String& ADescription) {
  ADescription = DescriptionTubeNomme(u"client", FNom, ACanal, AHandle);
  return true;
}

uint32_t TPointDAttacheClientTubeNomme::FermerCanal(THandle AHandle) {
  return AHandle == INVALID_HANDLE_VALUE ? 0 : FermerHandle(AHandle);
}
