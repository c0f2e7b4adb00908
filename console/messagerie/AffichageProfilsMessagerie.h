#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "CommunProduits/Internet/ParametresSmtp.h"

// Where a profile of the form stands against the server.
enum class TypeStatutModificationProfil : uint8_t { SMP_NonModifie, SMP_Cree, SMP_Modifie };

struct TypeAffProfilMessagerie {
  TypeProfilMessagerie Profil;
  TypeStatutModificationProfil Statut = TypeStatutModificationProfil::SMP_NonModifie;

  // SMP_Modifie, unless created in this session.
  void MarquerModifie() {
    if (Statut != TypeStatutModificationProfil::SMP_Cree)
      Statut = TypeStatutModificationProfil::SMP_Modifie;
  }
};

// The profiles edited in the form, kept in the order they came (the order the changes go to the
// server) and shown in name order; two profiles never share a name. Main thread.
class TAffichageProfilsMessagerie {
 public:
  // False, nothing added, when another profile has that name.
  bool Ajouter(TypeAffProfilMessagerie AProfil);
  // False, the name unchanged, when another profile has that name.
  bool Renommer(TypeAffProfilMessagerie& AProfil, const String& ANom);
  void Supprimer(const TypeAffProfilMessagerie& AProfil);

  int32_t Nombre() const { return static_cast<int32_t>(FArticles.size()); }
  // The profile at ARang (from 0) in name order, or null.
  TypeAffProfilMessagerie* GetProfilDeLigne(int32_t ARang) const;
  // Its rank in name order, or -1.
  int32_t RangDe(const TypeAffProfilMessagerie& AProfil) const;
  // In the order they came.
  const std::vector<std::unique_ptr<TypeAffProfilMessagerie>>& Articles() const {
    return FArticles;
  }

 private:
  bool NomPris(const String& ANom, const TypeAffProfilMessagerie* AAutreQue) const;
  void Trier();

  std::vector<std::unique_ptr<TypeAffProfilMessagerie>> FArticles;
  std::vector<TypeAffProfilMessagerie*> FParNom;
};
