#pragma once

#include <functional>
#include <memory>

#include "CommunProduits/Communication/Services/ServiceInvocable.h"
#include "relay/base/Fichier/SecretChiffrement.h"
#include "relay/utilisateurs/InterfacesBaseUtilisateurs.h"
#include "relay/utilisateurs/NetBaseUTI.h"
#include "tests/relay/base/NetBaseEssai.h"

// The user database's customisation: the user-database format over the stand-in exchanger.
class TPersonnalisationUTIEssai : public TPersonnalisationEssai {
 public:
  KZ_CLASSE(TPersonnalisationUTIEssai, TPersonnalisationEssai)
  String ExtensionFichier(TNetBase&) override { return kExtensionFichierProfils; }
  const TListeNetFormatterClass* GetListeNetFormatterClass() override { return &FormatsUTI; }
  TListeNetFormatterClassBaseUtilisateurs FormatsUTI{Echangeur};
};

// A user database that writes files of any version for the tests: its written version and
// product are chosen, its PARAM payload is Parametres's when set, and below [6] or at [12] it has
// no table.
class TNetBaseUTIEcrivain : public TNetBaseUTI {
 public:
  KZ_CLASSE(TNetBaseUTIEcrivain, TNetBaseUTI)
  using TNetBaseUTI::TNetBaseUTI;

  std::function<void(IBinaryFormatter&)> Parametres;

  // By default the legacy block as each version wrote it: its name, then as many bytes of values.
  void EcrireParametres(IBinaryFormatter& AFormateur) override {
    if (Parametres) return Parametres(AFormateur);
    struct Format {
      TypeVersion Seuil;
      size_t Octets;
    };
    for (const Format& format : std::initializer_list<Format>{
             {{6, 0, 1}, 8}, {{8, 0, 0}, 13}, {{8, 0, 1}, 18}, {{8, 0, 7}, 21}, {{10}, 22}}) {
      if (TypeVersion::Comparer(GetVersion(), format.Seuil) >= 0) continue;
      AFormateur.EcrireChaine(u"PSM");
      for (size_t i = 0; i < format.Octets; ++i) AFormateur.EcrireNaturel8(0);
      return;
    }
  }

 protected:
  void CreerTables() override {
    const bool version12 = TypeVersion::Comparer(GetVersion(), TypeVersion{12}) >= 0 &&
                           TypeVersion::Comparer(GetVersion(), TypeVersion{13}) < 0;
    if (TypeVersion::Comparer(GetVersion(), VersionMinimaleLisible()) >= 0 && !version12)
      return TNetBaseUTI::CreerTables();
    TNetBaseTrans::CreerTables();
  }
};

// The main server's users service as a read's conversions see it: deletions are recorded, and
// refused when asked.
class TServiceUtilisateurEnregistreur : public TImplemente<TServiceInvocable, IServiceUtilisateur> {
 public:
  KZ_CLASSE(TServiceUtilisateurEnregistreur, TServiceInvocable)
  using TImplemente::TImplemente;

  std::vector<uint32_t> Supprimes;
  bool Refuser = false;

  void Creer(const String&, const String&, const String&, const TypeLoginOffusque&,
             TypeFonctionsUtilisateur, TNumeroUtilisateur&) override {}
  void Supprimer(TNumeroUtilisateur ANumero) override {
    if (Refuser) throw Exception(u"refusé");
    Supprimes.push_back(static_cast<uint32_t>(ANumero));
  }
  void CreerPremierSuperAdministrateur(const String&, const String&, const TypeLoginOffusque&,
                                       const TypeMotDePasseOffusque&) override {}

 protected:
  void DeclarerProxy() override {
    Publier(TProxyGeneriqueServiceInvocable::CreerPour<IServiceUtilisateur>(
        DecrireService<IServiceUtilisateur>(0), 0, false));
  }
};

// One in-memory user base and its database object of class T, of product AProduit, its users
// service published on the database's own interlocutor unless AAvecService is false.
template <class T = TNetBaseUTI>
struct TBaseUTIFixture {
  explicit TBaseUTIFixture(TypeProduitMorvane AProduit = TypeProduitMorvane::PKW_QOV,
                           uint32_t AAcceptes = 0, bool AAvecService = true) {
    Xi->RestreindreReferencements();
    Xi->Chiffreur()->SetGestionSecret(
        TGestionSecretChiffrementSymetrique::CreerNouveau(Personnalisation->Echangeur, 0));
    Base->DefinirProduit(AProduit, AAcceptes);
    if (AAvecService)
      ServiceUtilisateur = CreerServiceInvocable<TServiceUtilisateurEnregistreur>(
          Base->GetInterlocuteur()->GetListeProxies());
  }

  TPossede<TBaseXiUTI> Xi = CreerBaseXi<TBaseXiUTI>(0u, nullptr, nullptr, uint8_t{2}, true);
  IPtr<TPersonnalisationUTIEssai> Personnalisation = CreerReference<TPersonnalisationUTIEssai>();
  TPossede<T> Base =
      CreerNetBase<T>(0u, Xi.get(), 0u, IPtr<IPersonnalisationNetBase>(Personnalisation.get()),
                      InformationApplicationEssai());
  IPtr<TServiceUtilisateurEnregistreur> ServiceUtilisateur;
};

// The image of a new database of AVersion written by AProduit, with what AEcrire adds to it.
inline std::unique_ptr<TFichierReseau> ImageUTI(
    const TypeVersion& AVersion, TypeProduitMorvane AProduit,
    std::function<void(TBaseUTIFixture<TNetBaseUTIEcrivain>&)> AEcrire = nullptr) {
  TBaseUTIFixture<TNetBaseUTIEcrivain> f;
  f.Base->NouvelleBase(nullptr, true);
  if (AEcrire) AEcrire(f);
  f.Base->AffecterVersion(AVersion, false);
  f.Base->SetProduit(AProduit);
  auto image = std::make_unique<TFichierReseau>(TFluxFormateur(std::make_unique<TFluxMemoire>()));
  f.Base->Ecrire(image.get(), kEcritureVersFlux, 0, TDateTime{}, nullptr);
  image->Flux().SetPosition(0);
  return image;
}

// A result's messages, its own first, then its descendants'.
inline std::vector<String> MessagesUTI(IResultat* AResultat) {
  std::vector<String> messages;
  if (!AResultat) return messages;
  messages.push_back(AResultat->GetMessage());
  for (const IPtr<IResultat>& sous : AResultat->GetTousLesSousResultats())
    messages.push_back(sous->GetMessage());
  return messages;
}

// The messages of a read of AImage into ABase: none when it succeeded; the receiver reads what
// follows the image.
inline std::vector<String> LireImageUTI(TNetBaseUTI& ABase, TFichierReseau& AImage,
                                        TypeReceveurFluxNetBase AReceveur = nullptr) {
  try {
    return MessagesUTI(ABase
                           .LireBaseDepuisStream(
                               AImage.Formateur(), nullptr, nullptr, 0,
                               AReceveur ? AReceveur : [](IBinaryFormatter&) {}, nullptr)
                           .get());
  } catch (EExceptionNet& e) {
    std::vector<String> messages = MessagesUTI(e.GetResultat().get());
    messages.push_back(e.Message());
    return messages;
  } catch (const Exception& e) {
    return {e.Message()};
  }
}
