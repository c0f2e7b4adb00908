#include "CommunProduits/Serialisation/Textes/SerialisationXml.h"

#include "CommunProduits/Objets/Modele/Instanciateur.h"
#include "CommunProduits/Objets/Modele/Possede.h"
#include "CommunProduits/Objets/Modele/SingletonMetaInfo.h"

namespace {

constexpr char16_t kAttributMetaInfo[] = u"metainfo";

class TSectionMetaInfo {
 public:
  TSectionMetaInfo() { TSingletonMetaInfo::EntrerSectionCritique(); }
  ~TSectionMetaInfo() { TSingletonMetaInfo::SortirSectionCritique(); }
  TSectionMetaInfo(const TSectionMetaInfo&) = delete;
  TSectionMetaInfo& operator=(const TSectionMetaInfo&) = delete;
};

template <Interface I>
IPtr<I> Exiger(IInterface* AInstance) {
  IPtr<I> interface = Supports<I>(AInstance);
  if (!interface) throw EIntfCastError(u"Interface non supportée");
  return interface;
}

}  // namespace

void TFSSerialisationXml::SerialiserDansXml(TNoeudXml AElement, IInterface* AInstance) {
  if (!AInstance) return;
  {
    TSectionMetaInfo section;
    const IPtr<IMetaInfoClasse> metaInfo =
        Exiger<IAvecMetaInfoClasse>(AInstance)->GetMetaInfoClasse();
    AElement.SetAttribut(kAttributMetaInfo, metaInfo->GetNom());
  }
  Exiger<IFSSerialisableXml>(AInstance)->EcrireDansXml(AElement);
}

IPtr<IInterface> TFSSerialisationXml::DeserialiserDepuisXml(TNoeudXml AElement) {
  const String nom = AElement.Attribut(kAttributMetaInfo);
  if (nom.empty()) return nullptr;
  IPtr<IInterface> instance;
  {
    TSectionMetaInfo section;
    const IPtr<IMetaInfo> metaInfo = TSingletonMetaInfo::GetMetaInfoParNom(nom);
    const IPtr<IInstanciateur> instanciateur = Supports<IInstanciateur>(metaInfo);
    if (!instanciateur) throw Exception(u"Meta info inconnue " + nom);
    // The holder arms the new object to free itself with its last interface reference.
    const TObjetPossede objet(instanciateur->Instancier());
    void* interface = nullptr;
    if (objet && objet->GetInterface(IInterface::IID, &interface))
      instance = IPtr<IInterface>::Adopter(static_cast<IInterface*>(interface));
  }
  Exiger<IFSSerialisableXml>(instance.get())->LireDepuisXml(AElement);
  return instance;
}

void EnregistrerMetaInfoSerialisationXml() {
  TSingletonMetaInfo::GetMetaInfo(IFSSerialisableXml::IID, u"IFSSerialisableXml");
}
