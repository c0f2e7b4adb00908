#pragma once

#include <span>

#include "CommunProduits/Internet/InterfacesEMail.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

// The maker's own domains: mail sent from an account there may reach only these domains unless
// the user agrees. Placeholders until the maker's domains are known (.invalid names belong to
// nobody).
inline constexpr StringView kDomainesProteges[] = {u"@morvane.invalid", u"@fr.morvane.invalid",
                                                   u"@it.morvane.invalid",
                                                   u"@support.morvane.invalid"};

// Whether the text after the address's last "@", with the "@", is exactly a protected domain.
bool EstDansDomainesProteges(StringView AAdresse);

// Guards the mails of a batch sent from a protected account: every recipient must lie in the
// protected domains.
class TProtectionEnvoi : public TImplemente<TObjetInterfacable, IProtectionEnvoi> {
 public:
  KZ_CLASSE(TProtectionEnvoi, TObjetInterfacable)
  // ABloquer: refuse at the first recipient outside.
  explicit TProtectionEnvoi(bool ABloquer) : TImplemente(true), FBloquer(ABloquer) {}

  // Decided on each recipient's address alone; the outside recipients, when not blocking, go to
  // AutoriserAdresses as their text forms, sorted, each once.
  bool Autoriser() override;
  void SetCourriers(TypeListeCourriers ACourriers) override { FCourriers = ACourriers; }

 protected:
  // The decision for the recipients outside; this one allows them.
  virtual bool AutoriserAdresses(std::span<const String> AAdresses);

 private:
  TypeListeCourriers FCourriers;
  bool FBloquer;
};

class TInstanciateurProtectionEnvoi
    : public TImplemente<TObjetInterfacable, IInstanciateurProtectionEnvoi> {
 public:
  KZ_CLASSE(TInstanciateurProtectionEnvoi, TObjetInterfacable)
  TInstanciateurProtectionEnvoi() : TImplemente(true) {}

  // A protection when the account's address contains a protected domain, else none.
  IPtr<IProtectionEnvoi> Instancier(const TypeParametresSmtp& AParametres) override;

 protected:
  // A blocking protection.
  virtual IPtr<IProtectionEnvoi> CreerProtection();
};
