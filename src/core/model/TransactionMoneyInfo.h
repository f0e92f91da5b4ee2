#pragma once
// A money transaction as texts: what it was, its receipt, the user's name and the date.
// This record completes the data model; the game does not use it.

#include "core/model/RecordField.h"

#include <string>

namespace tavix::model {

class TransactionMoneyInfo {
public:
    TAVIX_OBJECT_FIELD(std::string, info, setInfo)
    TAVIX_OBJECT_FIELD(std::string, receiptContent, setReceiptContent)
    TAVIX_OBJECT_FIELD(std::string, userName, setUserName)
    TAVIX_OBJECT_FIELD(std::string, dateString, setDateString)
};

}  // namespace tavix::model
