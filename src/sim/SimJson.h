#pragma once
#include "SimPlan.h"
#include "SimSetup.h"

#include <nlohmann/json.hpp>

#include <string>

// The report for programs: one JSON object on one line, never translated,
// in the order people read it.
using Json = nlohmann::ordered_json;

Json simJsonObject(const SimSetting& setting, const SimResult& result);
std::string simJson(const SimSetting& setting, const SimResult& result);

// A decimal written by the report's number formats, as a JSON number.
double jsonDecimal(const std::string& text);
// An amount of cents as a JSON number of euros.
Json jsonEuros(Wide cents);
