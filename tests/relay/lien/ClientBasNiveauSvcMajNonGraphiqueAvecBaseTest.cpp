/*
 * Checks the answer of the relay's client when the update service asks whether it may stop. The
 * answer depends on an extension found in a process-wide dictionary when the question comes, so
 * the cases change that extension while one connection stays open.
 */
#include "relay/lien/ClientBasNiveauSvcMajNonGraphiqueAvecBase.h"

#include "CommunProduits/Objets/Modele/SingletonDictionnaireExtensions.h"
#include "relay/utilisateurs/DonneesAnnexesNetBase.h"
#include "tests/CommunProduits/ServicesServeur/MiseAJour/ClientSvcMajEssai.h"

namespace {

class TModeExclusifEssai final
    : public TImplemente<TObjetInterfacable, IConsultationEtatModeExclusif> {
 public:
  KZ_CLASSE(TModeExclusifEssai, TObjetInterfacable)
  explicit TModeExclusifEssai(bool AExclusif) : TImplemente(true), FExclusif(AExclusif) {}
  bool ModeExclusifConcerneAppel() override { return FExclusif; }
  bool ModeExclusifDetenuIci() override { return false; }

 private:
  bool FExclusif;
};

// The relay's client, connected to the stand-in update service, which asks whether it may stop.
class ClientBasNiveauSvcMajNonGraphiqueAvecBase : public TEssaiClientSvcMaj {
 protected:
  ~ClientBasNiveauSvcMajNonGraphiqueAvecBase() override {
    // The client is absent if a test ends before connecting. Otherwise it is stopped before its
    // reference is dropped, and the extension is removed so that it doesn't reach later tests.
    if (FClientAvecBase) FClientAvecBase->Arreter();
    FClientAvecBase = nullptr;
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
  }

  void Connecter() {
    Service();
    FClientAvecBase = CreerReference<TClientBasNiveauSvcMajNonGraphiqueAvecBase>(Creation());
    FClientAvecBase->Connecter();
    ASSERT_TRUE(FClientAvecBase->EstConnecte());
    // The client being connected doesn't mean the service has seen it yet; a question asked too
    // early would have no client to go to.
    AttendreQue([this] { return FService->ClientConnecte(); });
  }

  IPtr<TClientBasNiveauSvcMajNonGraphiqueAvecBase> FClientAvecBase;
};

}  // namespace

TEST_F(ClientBasNiveauSvcMajNonGraphiqueAvecBase, AStopIsRefusedOnlyInExclusiveUse) {
  const struct {
    bool Enregistre;
    bool Exclusif;
    bool Possible;
    const char16_t* Raison;
  } cas[] = {{false, false, true, u""},
             {true, false, true, u""},
             {true, true, false, u"Le serveur est en mode usage exclusif."}};
  Connecter();
  for (const auto& c : cas) {
    // The first case needs no extension at all, and the others must not meet the one left by the
    // case before.
    TSingletonDictionnaireExtensions::SupprimerExtension(IConsultationEtatModeExclusif::IID);
    if (c.Enregistre)
      TSingletonDictionnaireExtensions::AjouterExtension(
          IConsultationEtatModeExclusif::IID,
          CreerReference<IConsultationEtatModeExclusif, TModeExclusifEssai>(c.Exclusif));
    // Starts with a value that no case expects, which shows that the call sets the reason even
    // when the stop is allowed.
    String raison = u"?";
    EXPECT_EQ(FService->AppelerArretPossiblePourMaj(raison), c.Possible);
    EXPECT_EQ(raison, c.Raison);
  }
}
