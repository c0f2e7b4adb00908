#pragma once

// PCRE2 on the platform's UTF-16 strings, and owners of its compiled patterns and match data.
#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <memory>

struct TLiberationExpressionPcre {
  void operator()(pcre2_code* ACode) const { pcre2_code_free(ACode); }
};
struct TLiberationCorrespondancesPcre {
  void operator()(pcre2_match_data* ADonnees) const { pcre2_match_data_free(ADonnees); }
};
using TPtrExpressionPcre = std::unique_ptr<pcre2_code, TLiberationExpressionPcre>;
using TPtrCorrespondancesPcre = std::unique_ptr<pcre2_match_data, TLiberationCorrespondancesPcre>;
