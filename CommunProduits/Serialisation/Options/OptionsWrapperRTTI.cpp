#include "CommunProduits/Serialisation/Options/OptionsWrapperRTTI.h"

#include <cstring>

#include "CommunProduits/Objets/TypeInfo/Attributs.h"
#include "CommunProduits/Objets/TypeInfo/Ensembles.h"

void TOptionsWrapperRTTIBase::InitialiserRTTI(void* AVariable, void* ADefaut,
                                              const TTypeInfo& AType) {
  FVariable = AVariable;
  FDefaut = ADefaut;
  for (const TCustomAttribute* attribut : AType.ListeAttributs())
    if (attribut->ClasseType().HeriteDe(DeclNomOptions::Classe()))
      FNom = static_cast<const DeclNomOptions*>(attribut)->Description();
  FInfosOptions.clear();
  AjouterInfosOptions(AType, StringView(), FDefaut);
}

void TOptionsWrapperRTTIBase::AjouterInfosOptions(const TTypeInfo& AType, StringView APrefixe,
                                                  void* AEnregistrement) {
  for (const TChampDecrit& champ : AType.Champs) {
    const TTypeInfo& type = champ.Type();
    void* adresse = champ.Adresse(AEnregistrement);
    const String chemin = String(APrefixe) + String(champ.Nom);
    const int32_t taille = type.Genre == TypeGenre::tkSet
                               ? static_cast<int32_t>(TailleEnsemble(type, true))
                               : static_cast<int32_t>(type.Taille);
    if (champ.Attributs)
      for (const TCustomAttribute* attribut : champ.Attributs())
        if (attribut->ClasseType().HeriteDe(DeclOption::Classe()))
          FInfosOptions.push_back(
              {chemin, static_cast<const DeclOption*>(attribut)->Description(),
               static_cast<int32_t>(static_cast<char*>(adresse) - static_cast<char*>(FDefaut)),
               taille, &type});
    if (type.Genre == TypeGenre::tkRecord && !type.Champs.empty())
      AjouterInfosOptions(type, chemin + u".", adresse);
  }
}

void TOptionsWrapperRTTIBase::DeclarerOptions(bool ARedeclaration) {
  for (const TypeInfoOpt& info : FInfosOptions) {
    void* variable = static_cast<char*>(FVariable) + info.Decalage;
    void* defaut = static_cast<char*>(FDefaut) + info.Decalage;
    const TTypeInfo& type = *info.InfoType;
    if (&type == &TypeInfoDe<bool>())
      DeclarerBoolean(info.Chemin, *static_cast<bool*>(variable), *static_cast<bool*>(defaut),
                      info.Description, ARedeclaration);
    else if (&type == &TypeInfoDe<uint32_t>())
      DeclarerCardinal(info.Chemin, *static_cast<uint32_t*>(variable),
                       *static_cast<uint32_t*>(defaut), info.Description, ARedeclaration);
    else if (&type == &TypeInfoDe<int32_t>())
      DeclarerInteger(info.Chemin, *static_cast<int32_t*>(variable), *static_cast<int32_t*>(defaut),
                      info.Description, ARedeclaration);
    else if (&type == &TypeInfoDe<String>())
      DeclarerString(info.Chemin, *static_cast<String*>(variable), *static_cast<String*>(defaut),
                     info.Description, ARedeclaration);
    else if (type.Genre == TypeGenre::tkEnumeration && type.Taille == 1)
      DeclarerEnum(info.Chemin, *static_cast<uint8_t*>(variable), *static_cast<uint8_t*>(defaut),
                   info.Description, &type, ARedeclaration);
    else if (type.Genre == TypeGenre::tkSet)
      DeclarerSet(info.Chemin, variable, defaut, static_cast<uint32_t>(info.Taille),
                  info.Description, &type, ARedeclaration);
    // A Double field is declared as a date-time, as the option files have always held it.
    else if (type.Genre == TypeGenre::tkFloat && type.Taille == 8)
      DeclarerTDateTime(info.Chemin, *static_cast<TDateTime*>(variable),
                        *static_cast<TDateTime*>(defaut), info.Description, ARedeclaration);
    else if (type.Genre == TypeGenre::tkInt64)
      DeclarerInt64(info.Chemin, *static_cast<int64_t*>(variable), *static_cast<int64_t*>(defaut),
                    info.Description, ARedeclaration);
  }
}

void MettreAZero(void* AEnregistrement, const TTypeInfo& AType) {
  for (const TChampDecrit& champ : AType.Champs) {
    const TTypeInfo& type = champ.Type();
    void* adresse = champ.Adresse(AEnregistrement);
    switch (type.Genre) {
      case TypeGenre::tkUString:
        static_cast<String*>(adresse)->clear();
        break;
      case TypeGenre::tkRecord:
        if (!type.Champs.empty()) MettreAZero(adresse, type);
        break;
      case TypeGenre::tkInteger:
      case TypeGenre::tkInt64:
      case TypeGenre::tkEnumeration:
      case TypeGenre::tkFloat:
      case TypeGenre::tkSet:
      case TypeGenre::tkChar:
      case TypeGenre::tkWChar:
        std::memset(adresse, 0, type.Taille);
        break;
      default:
        break;
    }
  }
}
