#pragma once

// What a console's event-journal viewer calls to read the relay's operations journal, and those
// of other servers installed on the same machine: each answer is the text of one journal page.

#include <vector>

#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Serialisation/Descriptions/MacrosDeclaration.h"

KZ_INTERFACE_INVOCABLE(
    IServiceFournisseurJournalEvenements, "{5631F680-77E0-45A2-BD3A-6F8AC326EC38}", IInterface,
    (GetJournal, String, (Const, std::vector<String>, ACategories),
     (Valeur, int32_t, AIndiceJournal)),
    // The descriptor: the category codes the journal's extraction hook is given.
    (GetExtractionJournal, String, (Const, std::vector<String>, ADescripteur)),
    (GetJournalServeurAnnexe, String, (Valeur, TypeGenreApplicationVesk, AGenreServeur),
     (Const, std::vector<String>, ACategories), (Valeur, int32_t, AIndiceJournal)));
