#pragma once

// The record store in one include: the table wrappers, the day records and the totals.

#include "BaseData.h"
#include "DayData.h"
#include "Engine.h"
#include "MonthData.h"
#include "StoreOwner.h"
#include "StoreTree.h"
#include "StudyData.h"
#include "TableDefs.h"
#include "Totals.h"
#include "UserData.h"
#include "UserTableSet.h"
